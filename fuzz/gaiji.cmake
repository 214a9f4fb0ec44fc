# Gaiji map: map files and the GaijiMap.db cache.
qx_add_fuzz(fuzz_CGaijiMap USES gaiji text CORPUS tests/data/gaiji)
