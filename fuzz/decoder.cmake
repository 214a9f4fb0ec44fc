# Book text decoder: arbitrary bytes as the text area of a book.
qx_add_fuzz(fuzz_CEBDecoder USES reader storage text CORPUS tests/data/decoder)
