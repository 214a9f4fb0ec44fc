# Tests of the book reader at file level.
qx_add_test(ReaderCatalogTest SOURCES tests/reader/CCatalogTest.cpp USES reader)
qx_add_test(ReaderOpenTest SOURCES tests/reader/CEBReaderTest.cpp USES reader)
qx_add_test(ReaderCursorTest SOURCES tests/reader/CBlockCursorTest.cpp USES reader)
qx_add_test(ReaderAreaTest SOURCES tests/reader/CAreaListTest.cpp USES reader)
qx_add_test(ReaderIndexNamesTest SOURCES tests/reader/IndexNamesTest.cpp USES reader)
qx_add_test(ReaderSebxaTest SOURCES tests/reader/SebxaBookTest.cpp tests/storage/ZioWriters.cpp
            USES reader)
qx_add_test(EpwingVersionTest
  SOURCES tests/reader/EpwingVersionTest.cpp tests/storage/CZCompTestUtil.cpp
  USES reader)
qx_add_test(COtherFormatsTest SOURCES tests/reader/COtherFormatsTest.cpp tests/support/MDictBuilder.cpp
            USES reader)
qx_add_test(CBookViewTest SOURCES tests/reader/CBookViewTest.cpp USES reader)
qx_add_test(FormatTableTest SOURCES tests/reader/FormatTableTest.cpp USES interface)
