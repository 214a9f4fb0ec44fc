# Index search of books: arbitrary bytes as the pages of an index area.
qx_add_fuzz(fuzz_CEBIndexSearch USES reader CORPUS tests/data/index)
