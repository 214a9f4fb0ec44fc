# The tool over StarDict and PDIC dictionaries, compared with the library.
qx_add_test(QuillexFormatsTest SOURCES tests/cli/QuillexFormatsTest.cpp
            USES interface LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexFormatsTest quillex_cli)
target_compile_definitions(QuillexFormatsTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
