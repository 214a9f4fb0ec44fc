# The quillex command line tool: commands and text helpers beside main.cpp.
target_sources(quillex_cli PRIVATE
  cli/Commands.cpp
  cli/CliText.cpp
  cli/EntryText.cpp
  cli/SearchCommands.cpp
)
