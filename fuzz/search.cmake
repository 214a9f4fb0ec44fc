# Query parsing and the romaji conversion over arbitrary queries.
qx_add_fuzz(fuzz_CSearchWordList USES search library gaiji reader storage text CORPUS tests/data/search)
