# Book reader at file level: catalog files, and book files opened into a reader.
qx_add_fuzz(fuzz_CCatalog USES reader CORPUS tests/data/reader/catalog)
qx_add_fuzz(fuzz_OpenBook USES reader CORPUS tests/data/reader/book)
