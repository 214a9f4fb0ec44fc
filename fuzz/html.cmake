qx_add_fuzz(fuzz_CWebkit USES html library reader storage text CORPUS tests/data/html)
