qx_add_test(FormatTextHtmlTest SOURCES tests/html/FormatTextHtmlTest.cpp USES html)
# The HTML of the entry pieces that formats hand to the page builder.
qx_add_test(CEntryHtmlTest SOURCES tests/html/CEntryHtmlTest.cpp USES html)
