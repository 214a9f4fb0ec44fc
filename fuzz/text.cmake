# Character conversions and the markup tokenizer over arbitrary bytes.
qx_add_fuzz(fuzz_JCode USES text CORPUS tests/data/text/jcode)
qx_add_fuzz(fuzz_CParseTag USES text CORPUS tests/data/text/parsetag)
