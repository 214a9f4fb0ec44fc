# ASCII-only case folding, independent of the locale.
qx_add_test(AsciiCaseTest SOURCES tests/text/AsciiCaseTest.cpp USES text)
