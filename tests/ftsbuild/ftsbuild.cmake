# Tests of the full-text index builder and its searches.
qx_add_test(CEBFTSTest SOURCES tests/ftsbuild/CEBFTSTest.cpp tests/ftsbuild/CFtsBookSearchTest.cpp
            tests/ftsbuild/FtsGenBook.cpp
            USES ftsbuild fts search library reader storage text)
