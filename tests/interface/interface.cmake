# Tests of the engine object and the public class; linking the interface
# brings every subsystem below it.
qx_add_test(VersionTest SOURCES tests/interface/VersionTest.cpp USES interface)
qx_add_test(DictionaryTest SOURCES tests/interface/DictionaryTest.cpp USES interface)
qx_add_test(CDictionaryTest SOURCES tests/interface/CDictionaryTest.cpp USES interface)
qx_add_test(CDictionaryTextTest SOURCES tests/interface/CDictionaryTextTest.cpp USES interface)
qx_add_test(CDictionaryMenuTest SOURCES tests/interface/CDictionaryMenuTest.cpp USES interface)
qx_add_test(CDictionarySearchTest SOURCES tests/interface/CDictionarySearchTest.cpp USES interface)
# The option setters of the public class, each seen in a search or a text.
qx_add_test(OptionSettersTest SOURCES tests/interface/OptionSettersTest.cpp tests/search/SearchTestBook.cpp
            tests/formats/PDicBuilder.cpp USES interface LIBS qx_stardict_builder)
