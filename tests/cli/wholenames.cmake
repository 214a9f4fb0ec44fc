# Whole names of the other formats' dictionaries through the library, the
# tool, the viewer's API and the DICT server.
qx_add_test(WholeNamesTest SOURCES tests/cli/WholeNamesTest.cpp cli/EntryText.cpp
            LIBS qx_viewer qx_stardict_builder)
add_dependencies(WholeNamesTest quillex_cli)
target_compile_definitions(WholeNamesTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
