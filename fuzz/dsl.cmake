# DSL sources (the indexer's card walk, read back through the card source)
# and the DSL markup conversion.
qx_add_fuzz(fuzz_CDSLIndexer USES html CORPUS tests/data/dsl)
qx_add_fuzz(fuzz_DslToTaggedText USES html CORPUS tests/data/dsl)
