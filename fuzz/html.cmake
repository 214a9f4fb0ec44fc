qx_add_fuzz(fuzz_CWebkit USES html CORPUS tests/data/html)
qx_add_fuzz(fuzz_TagLexer USES html CORPUS tests/data/taglexer)
