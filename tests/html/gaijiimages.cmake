# Gaiji bitmaps drawn and written once across pages.
qx_add_test(CGaijiImagesTest SOURCES tests/html/CGaijiImagesTest.cpp USES html gaiji search library reader storage text)
