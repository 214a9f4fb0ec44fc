# The web viewer's server over HTTP.
qx_add_test(ViewerServerTest SOURCES tests/cli/ViewerServerTest.cpp tests/search/SearchTestBook.cpp
            tests/support/StarDictBuilder.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
# The same server against hostile clients, and its request head check.
qx_add_test(ViewerHostileTest SOURCES tests/cli/ViewerHostileTest.cpp tests/search/SearchTestBook.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
