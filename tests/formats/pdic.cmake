# PDIC reader: BOCU-1, header, records and searches over the real sample and
# over dictionaries written by PDicBuilder, and the tagged entry text.
qx_add_test(Bocu1Test SOURCES tests/formats/Bocu1Test.cpp tests/formats/PDicBuilder.cpp USES formats text)
qx_add_test(CPDicReaderTest SOURCES tests/formats/CPDicReaderTest.cpp tests/formats/CPDicReaderSampleTest.cpp tests/formats/CPDicReaderDamageTest.cpp tests/formats/PDicBuilder.cpp USES formats text)
qx_add_test(PDicHeaderTest SOURCES tests/formats/PDicHeaderTest.cpp tests/formats/PDicBuilder.cpp USES formats text)
qx_add_test(PDicTextTest SOURCES tests/formats/PDicTextTest.cpp tests/formats/PDicBuilder.cpp USES formats text)
# Writes the fuzz corpus of tests/data/pdic (see its README.md); not a test.
add_executable(MakePDicCorpus tests/formats/MakePDicCorpus.cpp tests/formats/PDicBuilder.cpp)
qx_link_subsystems(MakePDicCorpus formats)
target_link_libraries(MakePDicCorpus PRIVATE qx_test_support)
