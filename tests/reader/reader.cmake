# Tests of the book reader at file level.
qx_add_test(ReaderCatalogTest SOURCES tests/reader/CCatalogTest.cpp USES reader storage text)
qx_add_test(ReaderOpenTest SOURCES tests/reader/CEBReaderTest.cpp USES reader storage text)
