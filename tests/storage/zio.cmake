# Block reader tests: plain, EBZip, EPWING Huffman, EBXA-C, S-EBXA, file lookup.
qx_add_test(CZioTest
  SOURCES tests/storage/CZioTest.cpp tests/storage/ZioEpwingTest.cpp
          tests/storage/ZioEbxacTest.cpp tests/storage/ZioSebxaTest.cpp
          tests/storage/FileFindTest.cpp tests/storage/DerivedFileTest.cpp tests/storage/ZioWriters.cpp
          tests/storage/ZioWritersEpwing.cpp
  USES storage)

# Writes the fuzz seeds under tests/data/storage (run by hand).
add_executable(zio_make_corpus tests/storage/ZioCorpusMain.cpp tests/storage/ZioWriters.cpp
  tests/storage/ZioWritersEpwing.cpp)
target_link_libraries(zio_make_corpus PRIVATE qx_test_support ZLIB::ZLIB)
