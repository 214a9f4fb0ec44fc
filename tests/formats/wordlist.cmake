qx_add_test(CStarDictWordListTest SOURCES tests/formats/CStarDictWordListTest.cpp USES formats storage text)
