qx_add_test(CZCompTest
  SOURCES tests/storage/CZCompTest.cpp tests/storage/CZCompRangesTest.cpp
          tests/storage/CZCompFormsTest.cpp tests/storage/CZCompTestUtil.cpp
          tests/storage/ZioWriters.cpp tests/storage/ZioWritersEpwing.cpp
  USES storage)
