# The folded headword indexes the search keeps for the other formats.
qx_add_test(CHeadwordCacheTest SOURCES tests/search/CHeadwordCacheTest.cpp tests/support/StarDictBuilder.cpp
            USES search)
# Where a book's headwords lead, and its file.
qx_add_test(CBookPlacesTest SOURCES tests/search/CBookPlacesTest.cpp USES search)
