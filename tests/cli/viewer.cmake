# The web viewer's server over HTTP.
qx_add_test(ViewerServerTest SOURCES tests/cli/ViewerServerTest.cpp tests/search/SearchTestBook.cpp
            tests/support/StarDictBuilder.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
