# PDIC dictionary files and BOCU-1 text.
qx_add_fuzz(fuzz_CPDicReader USES formats text CORPUS tests/data/pdic/dic)
qx_add_fuzz(fuzz_Bocu1 USES formats text CORPUS tests/data/pdic/bocu1)
