# Gaiji map: user map files to Unicode, and its cache file GaijiMap.db.
# Includes common/ and text/ only.
qx_subsystem(gaiji DEPENDS common text SOURCES
  gaiji/CGaijiMap.cpp
  gaiji/GaijiMapDB.cpp
  gaiji/GaijiMapText.cpp
  gaiji/GaijiRecords.cpp
)
