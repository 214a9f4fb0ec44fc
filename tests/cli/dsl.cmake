# The dsl index command of the built tool.
qx_add_test(QuillexDslTest SOURCES tests/cli/QuillexDslTest.cpp)
add_dependencies(QuillexDslTest quillex_cli)
target_compile_definitions(QuillexDslTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
