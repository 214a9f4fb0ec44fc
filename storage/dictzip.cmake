# Dictzip and gzip data files: random access by chunk, whole inflation of
# gzip without a chunk table, and the standalone dzOpen/dzRead/dzClose.
qx_subsystem(storage SOURCES
  storage/CDictzip.cpp
  storage/Dictzip.cpp
  storage/DictzipHeader.cpp
  storage/GzipWhole.cpp
  storage/CMappedFile.cpp
)
