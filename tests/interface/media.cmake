# The gaiji map in the engine (after interface.cmake, which names the uses).
qx_add_test(CDictionaryGaijiTest SOURCES tests/interface/CDictionaryGaijiTest.cpp USES interface)
