# Tests of the hit list.
qx_add_test(CItemListTest SOURCES tests/common/CItemListTest.cpp USES common)
