# The page builder's output writer.
qx_add_test(CHtmlWriterTest SOURCES tests/html/CHtmlWriterTest.cpp USES html)
