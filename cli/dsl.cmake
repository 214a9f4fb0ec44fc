# The dsl family of commands (dsl index); the progress bar polls the engine
# from a second thread.
find_package(Threads REQUIRED)
target_sources(quillex_cli PRIVATE cli/DslCommands.cpp)
target_link_libraries(quillex_cli PRIVATE Threads::Threads)
