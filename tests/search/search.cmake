# Tests of the hit list, the query words and the romaji conversion.
qx_add_test(CItemListTest SOURCES tests/search/CItemListTest.cpp USES search library gaiji reader storage text)
qx_add_test(CSearchWordListTest SOURCES tests/search/CSearchWordListTest.cpp USES search library gaiji reader storage text)
qx_add_test(RomajiToKanaTest SOURCES tests/search/RomajiToKanaTest.cpp USES search library gaiji reader storage text)
qx_add_test(CSearchTest SOURCES tests/search/CSearchTest.cpp tests/search/SearchTestBook.cpp
            USES search library gaiji reader storage text)
