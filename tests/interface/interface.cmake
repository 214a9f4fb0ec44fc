qx_add_test(VersionTest SOURCES tests/interface/VersionTest.cpp USES interface)
