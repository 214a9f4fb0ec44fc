# Round trip of the EBZip compressor: compress arbitrary bytes as a book file,
# check, uncompress, compare.
qx_add_fuzz(fuzz_CZComp USES storage CORPUS tests/data/zcomp)
