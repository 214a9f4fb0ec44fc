# The escaper, line breaks and address marks of entry HTML.
qx_add_test(PlainTextHtmlTest SOURCES tests/text/PlainTextHtmlTest.cpp USES text)
