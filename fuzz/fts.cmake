# Full-text index: searches through damaged fts.db/fts.dat pairs.
qx_add_fuzz(fuzz_CEBFTS USES fts text CORPUS tests/data/fts)
