# ASCII-only case folding, independent of the locale.
qx_add_test(AsciiCaseTest SOURCES tests/text/AsciiCaseTest.cpp USES text)
# Shift_JIS and UTF-8 byte classes and the HTML character references.
qx_add_test(CharBytesTest SOURCES tests/text/CharBytesTest.cpp USES text)
