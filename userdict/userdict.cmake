# The user dictionary store over SQLite 3. Includes common/ and text/ only.
qx_subsystem(userdict DEPENDS common text LIBS SQLite::SQLite3 SOURCES
  userdict/CSQLIO.cpp
  userdict/CSQLIOBulk.cpp
  userdict/CSQLIOEdit.cpp
  userdict/CSQLIOSchema.cpp
  userdict/CSQLIOSearch.cpp
  userdict/CSqlStmt.cpp
  userdict/Md5.cpp
  userdict/UserDictText.cpp
)
