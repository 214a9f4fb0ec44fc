# Lookups in a generated book of 100,000 entries with three indexes, against
# reading as many pages through the block reader.
add_executable(index_bench bench/index_bench.cpp tests/support/BookBuilder.cpp
  tests/support/IndexBuilder.cpp)
target_include_directories(index_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(index_bench PRIVATE ZLIB::ZLIB quillex_search quillex_library quillex_gaiji quillex_reader quillex_storage quillex_text)
