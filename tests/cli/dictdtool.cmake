# `quillex dictd` asked with Debian's dict client.
qx_add_test(DictdToolTest SOURCES tests/cli/DictdToolTest.cpp)
add_dependencies(DictdToolTest quillex_cli qx_samples)
target_compile_definitions(DictdToolTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
