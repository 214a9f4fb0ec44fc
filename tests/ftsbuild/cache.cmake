# The searches of a long-open index give the same hits before and after its
# entry starts and n-grams are held in memory.
qx_add_test(CFtsQueryCacheTest SOURCES tests/ftsbuild/CFtsQueryCacheTest.cpp tests/ftsbuild/FtsGenBook.cpp
            USES ftsbuild)
