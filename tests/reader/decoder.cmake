# Tests of the book text decoder.
qx_add_test(CEBDecoderTest SOURCES tests/reader/CEBDecoderTest.cpp tests/reader/CEBEscapesTest.cpp
            tests/storage/ZioWriters.cpp
            USES reader)
