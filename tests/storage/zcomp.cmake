qx_add_test(CZCompTest
  SOURCES tests/storage/CZCompTest.cpp tests/storage/CZCompRangesTest.cpp
          tests/storage/CZCompFormsTest.cpp tests/storage/CZCompTestUtil.cpp
          tests/storage/ZioWriters.cpp tests/storage/ZioWritersEpwing.cpp
  USES storage text)
# The version lookup reads the book's catalog, so it links the book reader.
qx_add_test(CZCompVersionTest
  SOURCES tests/storage/CZCompVersionTest.cpp tests/storage/CZCompTestUtil.cpp
  USES storage reader text)
