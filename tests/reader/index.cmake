# Tests of the index search of books.
qx_add_test(EBIndexKeyTest SOURCES tests/reader/EBIndexKeyTest.cpp USES reader)
qx_add_test(CEBHitStoreTest SOURCES tests/reader/CEBHitStoreTest.cpp USES reader)
qx_add_test(CEBIndexSearchTest SOURCES tests/reader/CEBIndexSearchTest.cpp USES reader)
qx_add_test(CEBLeafScanTest SOURCES tests/reader/CEBLeafScanTest.cpp USES reader)
qx_add_test(CEBTextScanTest SOURCES tests/reader/CEBTextScanTest.cpp USES reader)
qx_add_test(BookHeadwordsTest SOURCES tests/reader/BookHeadwordsTest.cpp USES reader)
