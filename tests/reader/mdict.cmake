# The MDict part of the format seam, on files of the test tree's builder.
qx_add_test(CFormatMDictTest SOURCES tests/reader/CFormatMDictTest.cpp tests/support/MDictBuilder.cpp
            USES reader)
