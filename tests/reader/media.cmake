# Tests of the book's media: gaiji glyphs, BMP images, pictures, sounds.
qx_add_test(ReaderGlyphsTest SOURCES tests/reader/CEBGlyphsTest.cpp USES reader storage text)
qx_add_test(ReaderMediaTest SOURCES tests/reader/CEBMediaTest.cpp USES reader storage text)
qx_add_test(ReaderSoundTest SOURCES tests/reader/CEBSoundTest.cpp USES reader storage text)
