# dictd databases in a group, through the public class.
qx_add_test(DictdGroupTest SOURCES tests/interface/DictdGroupTest.cpp USES interface)
