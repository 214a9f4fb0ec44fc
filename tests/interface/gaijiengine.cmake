# External characters through the engine object.
qx_add_test(GaijiEngineTest SOURCES tests/interface/GaijiEngineTest.cpp USES interface)
