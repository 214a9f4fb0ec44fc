# Folding, deinflection, patterns and suggestions through the public class
# on every format of the other kinds.
qx_add_test(MatchSearchTest SOURCES tests/interface/MatchSearchTest.cpp tests/support/StarDictBuilder.cpp
  tests/support/MDictBuilder.cpp tests/formats/PDicBuilder.cpp tests/search/SearchTestBook.cpp USES interface)
# The same through books, whose headwords come from their word indexes.
qx_add_test(MatchBookTest SOURCES tests/interface/MatchBookTest.cpp tests/search/SearchTestBook.cpp USES interface)
# Folded lookups through the places the folded index keeps against the
# dictionary searched again for each headword.
qx_add_test(MatchPlacesTest SOURCES tests/interface/MatchPlacesTest.cpp tests/support/StarDictBuilder.cpp USES interface)
# Suggestions over a group of many dictionaries.
qx_add_test(MatchSuggestGroupTest SOURCES tests/interface/MatchSuggestGroupTest.cpp tests/support/StarDictBuilder.cpp
  USES interface)
