# Tests of the user dictionary behind the book reader.
qx_add_test(CFormatUserDictTest SOURCES tests/reader/CFormatUserDictTest.cpp USES html)
