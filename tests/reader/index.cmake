# Tests of the index search of books.
qx_add_test(EBIndexKeyTest SOURCES tests/reader/EBIndexKeyTest.cpp USES reader storage text)
