# The web viewer's server over HTTP.
qx_add_test(ViewerServerTest SOURCES tests/cli/ViewerServerTest.cpp tests/search/SearchTestBook.cpp
            tests/support/StarDictBuilder.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
# Every address a search gives opens again, in every format, through the
# viewer's API and `quillex show --addr`.
qx_add_test(AddressRoundTripTest SOURCES tests/cli/AddressRoundTripTest.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
target_include_directories(AddressRoundTripTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli)
add_dependencies(AddressRoundTripTest quillex_cli)
target_compile_definitions(AddressRoundTripTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
# The viewer's history and favourites files.
qx_add_test(ViewerStoreTest SOURCES tests/cli/ViewerStoreTest.cpp LIBS qx_viewer)
# `quillex serve` started as a user starts it: the tool runs quillex-serve.
qx_add_test(QuillexServeTest SOURCES tests/cli/QuillexServeTest.cpp)
add_dependencies(QuillexServeTest quillex_cli quillex_serve qx_samples)
target_compile_definitions(QuillexServeTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
# The same server against hostile clients, and its request head check.
qx_add_test(ViewerHostileTest SOURCES tests/cli/ViewerHostileTest.cpp tests/search/SearchTestBook.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
# The viewer's API over a pool of engines, many threads at once.
qx_add_test(ViewerPoolTest SOURCES tests/cli/ViewerPoolTest.cpp cli/EntryText.cpp LIBS qx_viewer)
