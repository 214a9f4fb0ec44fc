# Tests of the dictionary library: group file, dictionary list, profiles,
# colour table.
qx_add_test(CColorTblTest SOURCES tests/library/CColorTblTest.cpp USES library gaiji reader storage text)
qx_add_test(CEBDictProfTest SOURCES tests/library/CEBDictProfTest.cpp USES library gaiji reader storage text)
qx_add_test(CGroupFileTest SOURCES tests/library/CGroupFileTest.cpp USES library gaiji reader storage text)
qx_add_test(CEBGroupTest SOURCES tests/library/CEBGroupTest.cpp tests/storage/ZioWriters.cpp
            USES library gaiji reader storage text)
