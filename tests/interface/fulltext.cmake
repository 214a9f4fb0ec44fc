# The full-text index methods and the book information dump of the public
# class, over real and generated books.
qx_add_test(DictionaryFullTextTest SOURCES tests/interface/DictionaryFullTextTest.cpp
            tests/ftsbuild/FtsGenBook.cpp USES interface)
