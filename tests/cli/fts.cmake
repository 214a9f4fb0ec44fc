# The full-text index and diagnostic commands of the quillex tool, run as a
# user runs them over generated and real books.
qx_add_test(QuillexFtsTest SOURCES tests/cli/QuillexFtsTest.cpp tests/ftsbuild/FtsGenBook.cpp
            USES interface LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexFtsTest quillex_cli)
target_compile_definitions(QuillexFtsTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
# Read-only media: every index in the cache folder, and searched there.
qx_add_test(QuillexReadOnlyTest SOURCES tests/cli/QuillexReadOnlyTest.cpp)
add_dependencies(QuillexReadOnlyTest quillex_cli)
target_compile_definitions(QuillexReadOnlyTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
