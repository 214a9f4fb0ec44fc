# Lookups in a generated book of 100,000 entries with three indexes, against
# reading as many pages through the block reader.
add_executable(index_bench bench/index_bench.cpp)
target_link_libraries(index_bench PRIVATE qx_book_builder)
qx_link_subsystems(index_bench reader)
