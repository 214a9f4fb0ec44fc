# dictd databases: the headword index.
qx_add_fuzz(fuzz_CDictdIndex USES formats storage text CORPUS tests/data/dictd)
