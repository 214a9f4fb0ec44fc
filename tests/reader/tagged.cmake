qx_add_test(TaggedTextTest SOURCES tests/reader/TaggedTextTest.cpp USES reader)
