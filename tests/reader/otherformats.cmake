qx_add_test(OtherFormatsScanTest SOURCES tests/reader/OtherFormatsScanTest.cpp USES reader)
