# Full-text index of books, the builder: scans a book's text through the
# book reader and writes the index through the file side (fts/). Above the
# reader: includes common/, text/, storage/, fts/ and reader/.
qx_subsystem(ftsbuild DEPENDS fts reader SOURCES
  ftsbuild/CEBFTS.cpp
  ftsbuild/CFtsTextScan.cpp
)
