# MDict dictionaries in a group, through the public class.
qx_add_test(MDictGroupTest SOURCES tests/interface/MDictGroupTest.cpp USES interface)
