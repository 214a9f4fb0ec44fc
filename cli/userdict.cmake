# The user dictionary commands of the quillex tool and their TSV form.
target_sources(quillex_cli PRIVATE
  cli/UserDictCommands.cpp
  cli/UserDictTsv.cpp
)
