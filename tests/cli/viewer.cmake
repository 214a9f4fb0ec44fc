# The web viewer's server over HTTP.
qx_add_test(ViewerServerTest SOURCES tests/cli/ViewerServerTest.cpp tests/search/SearchTestBook.cpp
            tests/support/StarDictBuilder.cpp
            cli/EntryText.cpp
            LIBS qx_viewer)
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
