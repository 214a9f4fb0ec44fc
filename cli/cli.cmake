# The quillex command line tool: the command table, one file per family of
# commands, and the shared argument helpers. CLI11 parses the arguments and
# writes the help; nlohmann-json writes the JSON output.
find_package(CLI11 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
target_sources(quillex_cli PRIVATE
  cli/BookOptions.cpp
  cli/DslProgress.cpp
  cli/CConfigFile.cpp
  cli/DefaultPlaces.cpp
  cli/CCommandTable.cpp
  cli/CliArgs.cpp
  cli/CScratchFolder.cpp
  cli/EntryText.cpp
  cli/ListCommands.cpp
  cli/SearchCommands.cpp
  cli/SearchHits.cpp
  cli/ShowPage.cpp
  cli/ToolDocs.cpp
  cli/CWordPage.cpp
  cli/ZipCommands.cpp
  cli/ServerCommands.cpp
  cli/CEngineSet.cpp
  cli/CEnginePool.cpp
  cli/ServerOptions.cpp
  cli/ServerSignals.cpp
  cli/ServeExec.cpp
  cli/CDictBackend.cpp
  cli/CDictServer.cpp
  cli/CDictSession.cpp
  cli/DictProtocol.cpp
  cli/DictNames.cpp
  cli/DictdConf.cpp
)
# The text converters of the library (text/PathText.h) are called directly.
target_include_directories(quillex_cli PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillex_cli PRIVATE CLI11::CLI11 nlohmann_json::nlohmann_json)
target_link_libraries(quillex_cli PRIVATE Threads::Threads)
# The manual page and the bash completion script, written by the built tool
# from its command table, and installed with it.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/quillex.1
  COMMAND quillex_cli --manual-page > ${CMAKE_CURRENT_BINARY_DIR}/quillex.1
  DEPENDS quillex_cli
  COMMENT "Writing the manual page quillex.1")
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/quillex.bash-completion
  COMMAND quillex_cli --bash-completion > ${CMAKE_CURRENT_BINARY_DIR}/quillex.bash-completion
  DEPENDS quillex_cli
  COMMENT "Writing the bash completion of quillex")
add_custom_target(quillex_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quillex.1
                                           ${CMAKE_CURRENT_BINARY_DIR}/quillex.bash-completion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillex.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillex)
