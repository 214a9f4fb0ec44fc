# Query parsing and the romaji conversion over arbitrary queries.
qx_add_fuzz(fuzz_CSearchWordList USES search CORPUS tests/data/search)
