# The interface objects refer to the whole engine, so every test of this
# folder links all the subsystems the engine object uses.
set(QX_INTERFACE_USES interface library reader search html gaiji storage text)
qx_add_test(VersionTest SOURCES tests/interface/VersionTest.cpp USES ${QX_INTERFACE_USES})
qx_add_test(DictionaryTest SOURCES tests/interface/DictionaryTest.cpp USES ${QX_INTERFACE_USES})
qx_add_test(CDictionaryTest SOURCES tests/interface/CDictionaryTest.cpp USES ${QX_INTERFACE_USES})
qx_add_test(CDictionaryTextTest SOURCES tests/interface/CDictionaryTextTest.cpp USES ${QX_INTERFACE_USES})
qx_add_test(CDictionaryMenuTest SOURCES tests/interface/CDictionaryMenuTest.cpp USES ${QX_INTERFACE_USES})
qx_add_test(CDictionarySearchTest SOURCES tests/interface/CDictionarySearchTest.cpp USES ${QX_INTERFACE_USES})
