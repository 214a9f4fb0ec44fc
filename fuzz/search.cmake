# Query parsing and the romaji conversion over arbitrary queries.
qx_add_fuzz(fuzz_CSearchWordList USES search CORPUS tests/data/search)
# A book's places file (where its headwords lead) over arbitrary bytes.
qx_add_fuzz(fuzz_BookPlacesFile USES search CORPUS tests/data/search/places)
