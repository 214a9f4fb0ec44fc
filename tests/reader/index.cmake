# Tests of the index search of books.
qx_add_test(EBIndexKeyTest SOURCES tests/reader/EBIndexKeyTest.cpp USES reader storage text)
qx_add_test(CEBHitStoreTest SOURCES tests/reader/CEBHitStoreTest.cpp USES search library gaiji reader storage text)
qx_add_test(CEBIndexSearchTest SOURCES tests/reader/CEBIndexSearchTest.cpp USES search library gaiji reader storage text)
qx_add_test(CEBLeafScanTest SOURCES tests/reader/CEBLeafScanTest.cpp USES search library gaiji reader storage text)
qx_add_test(CEBTextScanTest SOURCES tests/reader/CEBTextScanTest.cpp USES search library gaiji reader storage text)
