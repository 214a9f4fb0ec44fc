# The full-text index of a generated book of more than 50 MB of text against
# an SQLite FTS5 trigram table over the same text.
add_executable(fts_bench bench/fts_bench.cpp tests/ftsbuild/FtsGenBook.cpp tests/support/BookBuilder.cpp)
target_include_directories(fts_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(fts_bench ftsbuild)
