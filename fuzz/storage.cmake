# Block reader fuzz targets, one per file kind.
qx_add_fuzz(fuzz_CZioEbzip USES storage CORPUS tests/data/storage/ebzip)
qx_add_fuzz(fuzz_CZioEpwing USES storage CORPUS tests/data/storage/epwing)
qx_add_fuzz(fuzz_CZioEbxac USES storage CORPUS tests/data/storage/ebxac)
qx_add_fuzz(fuzz_CZioSebxa USES storage CORPUS tests/data/storage/sebxa)
