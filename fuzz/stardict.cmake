# StarDict dictionaries and dictzip data files.
qx_add_fuzz(fuzz_CStarDict USES html CORPUS tests/data/stardict)
qx_add_fuzz(fuzz_Dictzip USES storage text CORPUS tests/data/dictzip)
