qx_add_test(OtherFormatsScanTest SOURCES tests/reader/OtherFormatsScanTest.cpp USES reader)
# The dictd part: its entry page through the page builder.
qx_add_test(CFormatDictdTest SOURCES tests/reader/CFormatDictdTest.cpp USES html)
