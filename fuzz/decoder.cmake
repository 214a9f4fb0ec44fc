# Book text decoder: arbitrary bytes as the text area of a book.
qx_add_fuzz(fuzz_CEBDecoder USES reader CORPUS tests/data/decoder)
