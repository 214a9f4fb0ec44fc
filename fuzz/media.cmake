# The book's media readers: pictures, sounds and sound maps.
qx_add_fuzz(fuzz_CEBMedia USES reader storage text CORPUS tests/data/media)
