# The user dictionary commands of the quillex tool and their TSV lines.
qx_add_test(UserDictTsvTest SOURCES tests/cli/UserDictTsvTest.cpp cli/UserDictTsv.cpp USES text)
qx_add_test(QuillexUserDictTest SOURCES tests/cli/QuillexUserDictTest.cpp LIBS SQLite::SQLite3)
add_dependencies(QuillexUserDictTest quillex_cli)
target_compile_definitions(QuillexUserDictTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
