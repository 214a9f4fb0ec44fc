# External characters in the tool's output, over a built book.
qx_add_test(QuillexGaijiTest SOURCES tests/cli/QuillexGaijiTest.cpp USES reader)
add_dependencies(QuillexGaijiTest quillex_cli)
target_compile_definitions(QuillexGaijiTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
