# The MDict part of the format seam, on files of the test tree's builder.
qx_add_test(CFormatMDictTest SOURCES tests/reader/CFormatMDictTest.cpp tests/support/MDictBuilder.cpp
            USES html)
# The StarDict part of the format seam: entry text built on test-built dictionaries.
qx_add_test(CFormatStarDictTest SOURCES tests/reader/CFormatStarDictTest.cpp USES html LIBS qx_stardict_builder)
