# The dsl index command of the built tool.
qx_add_test(QuillexDslTest SOURCES tests/cli/QuillexDslTest.cpp)
add_dependencies(QuillexDslTest quillex_cli)
target_compile_definitions(QuillexDslTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
# DSL sources indexed on first use.
qx_add_test(QuillexDslFirstUseTest SOURCES tests/cli/QuillexDslFirstUseTest.cpp)
add_dependencies(QuillexDslFirstUseTest quillex_cli qx_samples)
target_compile_definitions(QuillexDslFirstUseTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
