# Tests of the full-text index files: writing them and searching them.
qx_add_test(CFtsQueryTest SOURCES tests/fts/CFtsQueryTest.cpp USES fts text)
