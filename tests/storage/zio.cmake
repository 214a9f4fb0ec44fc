# Block reader tests: plain, EBZip, EPWING Huffman, EBXA-C, S-EBXA, file lookup.
qx_add_test(CZioTest
  SOURCES tests/storage/CZioTest.cpp tests/storage/ZioEpwingTest.cpp
          tests/storage/ZioEbxacTest.cpp tests/storage/ZioSebxaTest.cpp
          tests/storage/FileFindTest.cpp tests/storage/ZioWriters.cpp
  USES storage text)
