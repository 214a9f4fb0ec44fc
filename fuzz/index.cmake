# Index search of books: arbitrary bytes as the pages of an index area.
qx_add_fuzz(fuzz_CEBIndexSearch USES search library gaiji reader storage text CORPUS tests/data/index)
