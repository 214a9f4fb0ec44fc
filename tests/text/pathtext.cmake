# Path conversions that replace what cannot be converted instead of throwing.
qx_add_test(PathTextTest SOURCES tests/text/PathTextTest.cpp USES text)
