# Tests of the gaiji map: map files, the cache file, look-ups.
qx_add_test(GaijiMapTextTest SOURCES tests/gaiji/GaijiMapTextTest.cpp USES gaiji text)
qx_add_test(GaijiMapTest SOURCES tests/gaiji/CGaijiMapTest.cpp USES gaiji text)
