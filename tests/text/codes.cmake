# Tests of the character conversions, jclib, the code page 932 converter and
# the markup tokenizer. IconvOracle is glibc iconv as the reference.
qx_add_test(JCodeTest SOURCES tests/text/JCodeTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(JCodeUtfTest SOURCES tests/text/JCodeUtfTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(JCodeChineseTest SOURCES tests/text/JCodeChineseTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(jclibTest SOURCES tests/text/jclibTest.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(Cp932Test SOURCES tests/text/Cp932Test.cpp tests/text/IconvOracle.cpp USES text)
qx_add_test(CParseTagTest SOURCES tests/text/CParseTagTest.cpp USES text)
