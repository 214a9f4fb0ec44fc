qx_add_test(JCodeTest SOURCES tests/text/JCodeTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(JCodeUtfTest SOURCES tests/text/JCodeUtfTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(JCodeChineseTest SOURCES tests/text/JCodeChineseTest.cpp tests/text/IconvOracle.cpp USES text)
