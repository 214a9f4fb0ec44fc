# PDIC and StarDict dictionaries in a group through the public class.
qx_add_test(OtherFormatsTest SOURCES tests/interface/OtherFormatsTest.cpp USES interface)
