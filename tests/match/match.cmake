# The matching layer: folding, patterns, deinflection, suggestions.
qx_add_test(MatchFoldTest SOURCES tests/match/MatchFoldTest.cpp USES match)
qx_add_test(CMatchPatternTest SOURCES tests/match/CMatchPatternTest.cpp USES match)
qx_add_test(DeinflectTest SOURCES tests/match/DeinflectTest.cpp USES match)
qx_add_test(CSuggestIndexTest SOURCES tests/match/CSuggestIndexTest.cpp USES match)
qx_add_test(CHeadwordIndexTest SOURCES tests/match/CHeadwordIndexTest.cpp USES match)
qx_add_test(SuggestIndexFileTest SOURCES tests/match/SuggestIndexFileTest.cpp USES match)
qx_add_test(IndexFileIoTest SOURCES tests/match/IndexFileIoTest.cpp USES match)
qx_add_test(CHunspellAffixTest SOURCES tests/match/CHunspellAffixTest.cpp USES match)
