# The book reader's full-text search sees an index changed between searches.
qx_add_test(CFtsBookSearchReopenTest SOURCES tests/ftsbuild/CFtsBookSearchReopenTest.cpp USES ftsbuild)
