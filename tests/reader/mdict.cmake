# The MDict part of the format seam, on files of the test tree's builder.
qx_add_test(CFormatMDictTest SOURCES tests/reader/CFormatMDictTest.cpp tests/support/MDictBuilder.cpp
            USES html)
# The StarDict part of the format seam: entry text built on test-built dictionaries.
qx_add_test(CFormatStarDictTest SOURCES tests/reader/CFormatStarDictTest.cpp USES html LIBS qx_stardict_builder)
# The same on the real dictionaries of the fixtures folder, whole and cut.
qx_add_test(StarDictFixturePagesTest SOURCES tests/reader/StarDictFixturePagesTest.cpp USES html)
