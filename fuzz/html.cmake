qx_add_fuzz(fuzz_CWebkit USES html CORPUS tests/data/html)
