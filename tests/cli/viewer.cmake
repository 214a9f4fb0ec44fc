# The web viewer's server over HTTP.
qx_add_test(ViewerServerTest SOURCES tests/cli/ViewerServerTest.cpp tests/search/SearchTestBook.cpp
            cli/EntryText.cpp cli/CWordPage.cpp
            LIBS qx_viewer)
