# The tool's folding, deinflection, pattern and suggestion options.
qx_add_test(QuillexMatchTest SOURCES tests/cli/QuillexMatchTest.cpp tests/support/StarDictBuilder.cpp
            USES interface LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexMatchTest quillex_cli)
target_compile_definitions(QuillexMatchTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
