# Full-text index of books, the file side: the n-gram table, the writer of
# "fts.db"/"fts.dat" and the searches through them. Below the book reader:
# includes only common/, text/, storage/ (the writer's lock) and SQLite.
qx_subsystem(fts DEPENDS common text storage LIBS SQLite::SQLite3 SOURCES
  fts/CFtsBookSearch.cpp
  fts/CFtsNgramTable.cpp
  fts/CFtsQuery.cpp
  fts/CFtsQueryAnchors.cpp
  fts/CFtsWriter.cpp
  fts/FtsPlace.cpp
)
