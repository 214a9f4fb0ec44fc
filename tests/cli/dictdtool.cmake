# `quillex dictd` asked with Debian's dict client.
qx_add_test(DictdToolTest SOURCES tests/cli/DictdToolTest.cpp)
add_dependencies(DictdToolTest quillex_cli qx_samples)
target_compile_definitions(DictdToolTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
# `quillex dictd` beside Debian's dictd over the databases under /usr/share/dictd.
qx_add_test(DictdDropInTest SOURCES tests/cli/DictdDropInTest.cpp)
add_dependencies(DictdDropInTest quillex_cli)
target_compile_definitions(DictdDropInTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
