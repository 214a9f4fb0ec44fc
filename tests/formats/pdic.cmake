# PDIC reader: BOCU-1, header, records and searches over the real sample and
# over dictionaries written by PDicBuilder, and the tagged entry text.
qx_add_test(Bocu1Test SOURCES tests/formats/Bocu1Test.cpp tests/formats/PDicBuilder.cpp USES formats text)
qx_add_test(CPDicReaderTest SOURCES tests/formats/CPDicReaderTest.cpp tests/formats/PDicBuilder.cpp USES formats text)
qx_add_test(PDicTextTest SOURCES tests/formats/PDicTextTest.cpp tests/formats/PDicBuilder.cpp USES formats text)
