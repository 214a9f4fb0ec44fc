# The quillex tool: its text helpers, and the built tool run with arguments.
qx_add_test(CliTextTest SOURCES tests/cli/CliTextTest.cpp cli/CliText.cpp)
qx_add_test(EntryTextTest SOURCES tests/cli/EntryTextTest.cpp cli/EntryText.cpp cli/CliText.cpp)
qx_add_test(QuillexToolTest SOURCES tests/cli/QuillexToolTest.cpp)
add_dependencies(QuillexToolTest quillex_cli qx_make_samples)
target_compile_definitions(QuillexToolTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_SAMPLES_DIR="${CMAKE_BINARY_DIR}/samples/books")
qx_add_test(QuillexSearchTest SOURCES tests/cli/QuillexSearchTest.cpp
            USES interface library reader search html gaiji storage text)
add_dependencies(QuillexSearchTest quillex_cli)
target_compile_definitions(QuillexSearchTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
