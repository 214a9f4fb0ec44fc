# Tests of the user dictionary behind the book reader.
qx_add_test(CFormatUserDictTest SOURCES tests/reader/CFormatUserDictTest.cpp USES html)
# DSL sources opened as dictionaries: indexed at their first open.
qx_add_test(DslFirstUseTest SOURCES tests/reader/DslFirstUseTest.cpp USES html LIBS ZLIB::ZLIB)
