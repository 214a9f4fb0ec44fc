# Tests of the query words and the romaji conversion.
qx_add_test(CSearchWordListTest SOURCES tests/search/CSearchWordListTest.cpp USES search)
qx_add_test(RomajiToKanaTest SOURCES tests/search/RomajiToKanaTest.cpp USES search)
qx_add_test(CSearchTest SOURCES tests/search/CSearchTest.cpp tests/search/SearchTestBook.cpp
            USES search)
qx_add_test(BookHunspellTest SOURCES tests/search/BookHunspellTest.cpp tests/search/SearchTestBook.cpp
            USES search)
