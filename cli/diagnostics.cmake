# The full-text index commands (fts build, search, remove) and the
# dictionary diagnostics (info, hexdump, menu, copyright).
target_sources(quillex_cli PRIVATE
  cli/FtsCommands.cpp
  cli/InfoCommands.cpp
)
