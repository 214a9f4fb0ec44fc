# UTF-8 <-> UTF-16 of any text, replacing what cannot be converted.
qx_add_test(Utf8TextTest SOURCES tests/text/Utf8TextTest.cpp USES text)
