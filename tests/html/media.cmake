# Media helpers of the page builder.
qx_add_test(MediaHtmlTest SOURCES tests/html/MediaHtmlTest.cpp USES html gaiji search library reader storage text)
qx_add_test(CMediaTagsTest SOURCES tests/html/CMediaTagsTest.cpp USES html gaiji search library reader storage text)
