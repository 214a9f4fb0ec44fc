# Tests of the information dump of books.
qx_add_test(EBDumpInfoTest SOURCES tests/reader/EBDumpInfoTest.cpp USES reader storage text)
