# Tests of the user dictionary store; UserDictDb gives them direct SQL on
# the files (to look at the tables and to plant failures).
set(QX_USERDICT_TEST_SUPPORT tests/userdict/UserDictDb.cpp)
qx_add_test(Md5Test SOURCES tests/userdict/Md5Test.cpp USES userdict text)
qx_add_test(UserDictTextTest SOURCES tests/userdict/UserDictTextTest.cpp USES userdict text)
qx_add_test(CSQLIOTest SOURCES tests/userdict/CSQLIOTest.cpp ${QX_USERDICT_TEST_SUPPORT} USES userdict text)
qx_add_test(CSQLIOSearchTest SOURCES tests/userdict/CSQLIOSearchTest.cpp ${QX_USERDICT_TEST_SUPPORT} USES userdict text)
qx_add_test(CSQLIOEditTest SOURCES tests/userdict/CSQLIOEditTest.cpp ${QX_USERDICT_TEST_SUPPORT} USES userdict text)
