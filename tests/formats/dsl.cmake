# DSL sources: the card walk, headword keys, card source and markup
# conversion, over sources written by the tests and the real fixtures.
qx_add_test(DslTextTest SOURCES tests/formats/DslTextTest.cpp USES html)
qx_add_test(CDSLIndexerTest SOURCES tests/formats/CDSLIndexerTest.cpp USES html LIBS ZLIB::ZLIB)
