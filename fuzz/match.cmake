# Folding, the pattern parser and deinflection over arbitrary input.
qx_add_fuzz(fuzz_MatchFold USES match CORPUS tests/data/match/fold)
qx_add_fuzz(fuzz_CMatchPattern USES match CORPUS tests/data/match/pattern)
qx_add_fuzz(fuzz_Deinflect USES match CORPUS tests/data/match/deinflect)
qx_add_fuzz(fuzz_HeadwordIndexFile USES match CORPUS tests/data/match/index)
qx_add_fuzz(fuzz_SuggestIndexFile USES match CORPUS tests/data/match/suggest)
qx_add_fuzz(fuzz_HunspellAffix USES match CORPUS tests/data/match/affix)
