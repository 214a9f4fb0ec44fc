qx_add_test(FormatTextHtmlTest SOURCES tests/html/FormatTextHtmlTest.cpp USES html)
