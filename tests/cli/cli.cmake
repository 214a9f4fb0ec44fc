# The quillex tool: its text helpers, and the built tool run with arguments.
qx_add_test(CCommandTableTest SOURCES tests/cli/CCommandTableTest.cpp cli/CCommandTable.cpp cli/CliArgs.cpp
            LIBS CLI11::CLI11)
qx_add_test(EntryTextTest SOURCES tests/cli/EntryTextTest.cpp cli/EntryText.cpp USES text)
qx_add_test(QuillexToolTest SOURCES tests/cli/QuillexToolTest.cpp)
add_dependencies(QuillexToolTest quillex_cli qx_make_samples)
target_compile_definitions(QuillexToolTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_SAMPLES_DIR="${CMAKE_BINARY_DIR}/samples/books")
qx_add_test(QuillexSearchTest SOURCES tests/cli/QuillexSearchTest.cpp
            USES interface library reader search html storage text
            LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexSearchTest quillex_cli qx_make_samples)
target_compile_definitions(QuillexSearchTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_SAMPLES_DIR="${CMAKE_BINARY_DIR}/samples/books")
# Hits grouped into one page per word, over the public class.
qx_add_test(WordPageTest SOURCES tests/cli/WordPageTest.cpp tests/search/SearchTestBook.cpp
            cli/CWordPage.cpp cli/EntryText.cpp
            LIBS quillex)
target_include_directories(WordPageTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cli)
# What the tool says when a search cannot give everything.
qx_add_test(QuillexMessagesTest SOURCES tests/cli/QuillexMessagesTest.cpp LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexMessagesTest quillex_cli qx_make_samples)
target_compile_definitions(QuillexMessagesTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_SAMPLES_DIR="${CMAKE_BINARY_DIR}/samples/books")
# The configuration file's parser.
qx_add_test(CConfigFileTest SOURCES tests/cli/CConfigFileTest.cpp cli/CConfigFile.cpp)
# Searches with no options: the default folders and the configuration file.
qx_add_test(QuillexDefaultsTest SOURCES tests/cli/QuillexDefaultsTest.cpp)
add_dependencies(QuillexDefaultsTest quillex_cli qx_samples)
target_compile_definitions(QuillexDefaultsTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
# quillex show: one page per word.
qx_add_test(QuillexShowTest SOURCES tests/cli/QuillexShowTest.cpp LIBS nlohmann_json::nlohmann_json)
add_dependencies(QuillexShowTest quillex_cli qx_samples)
target_compile_definitions(QuillexShowTest PRIVATE
  QX_TOOL="$<TARGET_FILE:quillex_cli>"
  QX_GLOSSARY_DIR="${CMAKE_BINARY_DIR}/samples/glossary")
# The merged page of show and search --with-text over a book built with
# several entries for one key, a StarDict and a user dictionary.
qx_add_test(QuillexPageTest SOURCES tests/cli/QuillexPageTest.cpp tests/search/SearchTestBook.cpp
            LIBS quillex qx_stardict_builder nlohmann_json::nlohmann_json)
add_dependencies(QuillexPageTest quillex_cli)
target_compile_definitions(QuillexPageTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
# quillex repl: through a pipe and on a pseudo-terminal.
qx_add_test(QuillexReplTest SOURCES tests/cli/QuillexReplTest.cpp LIBS util)
add_dependencies(QuillexReplTest quillex_cli)
target_compile_definitions(QuillexReplTest PRIVATE QX_TOOL="$<TARGET_FILE:quillex_cli>")
