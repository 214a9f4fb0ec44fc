# Tests of the book's media: gaiji glyphs, BMP images, pictures, sounds.
qx_add_test(ReaderGlyphsTest SOURCES tests/reader/CEBGlyphsTest.cpp USES reader storage text)
