# Tests of the user dictionary behind the book reader.
qx_add_test(CFormatUserDictTest SOURCES tests/reader/CFormatUserDictTest.cpp USES reader)
# DSL sources opened as dictionaries: indexed at their first open.
qx_add_test(DslFirstUseTest SOURCES tests/reader/DslFirstUseTest.cpp USES reader LIBS ZLIB::ZLIB)
