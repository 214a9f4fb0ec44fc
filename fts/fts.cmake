# Full-text index of books, the file side: the n-gram table, the writer of
# "fts.db"/"fts.dat" and the searches through them. Below the book reader:
# includes only common/, text/ and SQLite.
qx_subsystem(fts DEPENDS common text LIBS SQLite::SQLite3 SOURCES
  fts/CFtsBookSearch.cpp
  fts/CFtsNgramTable.cpp
  fts/CFtsQuery.cpp
  fts/CFtsWriter.cpp
)
