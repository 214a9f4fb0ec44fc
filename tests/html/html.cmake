qx_add_test(CWebkitTest SOURCES tests/html/CWebkitTest.cpp USES html library reader storage text)
qx_add_test(MatchKeyTest SOURCES tests/html/MatchKeyTest.cpp USES html library reader storage text)
qx_add_test(CGb2312TableTest SOURCES tests/html/CGb2312TableTest.cpp USES html library reader storage text)
qx_add_test(CWebkitBookTest SOURCES tests/html/CWebkitBookTest.cpp USES html library reader storage text)
