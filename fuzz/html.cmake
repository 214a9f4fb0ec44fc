qx_add_fuzz(fuzz_CWebkit USES html search library reader storage text CORPUS tests/data/html)
