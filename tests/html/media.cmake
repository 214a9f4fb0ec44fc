# Media helpers of the page builder.
qx_add_test(MediaHtmlTest SOURCES tests/html/MediaHtmlTest.cpp USES html gaiji search library reader storage text)
