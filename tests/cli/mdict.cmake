# quillex search over real MDict files, against the library's own hits.
qx_add_test(QuillexMDictTest SOURCES tests/cli/QuillexMDictTest.cpp
            USES interface library reader search html storage text
            LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexMDictTest quillex_cli)
target_compile_definitions(QuillexMDictTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
