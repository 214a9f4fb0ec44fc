qx_add_test(StemWordTest SOURCES tests/text/StemWordTest.cpp USES text)
