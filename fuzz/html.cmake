qx_add_fuzz(fuzz_CWebkit USES html gaiji search library reader storage text CORPUS tests/data/html)
