# User dictionary databases from arbitrary bytes, opened through a file.
qx_add_fuzz(fuzz_CSQLIO USES userdict text CORPUS tests/data/userdict)
