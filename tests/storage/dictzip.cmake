# Dictzip and gzip data files.
qx_add_test(DictzipTest
  SOURCES tests/storage/DictzipTest.cpp tests/storage/DictzipWriter.cpp
  USES storage text LIBS ZLIB::ZLIB)
