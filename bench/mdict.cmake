# Lookups in a large MDict file written by the test tree's builder.
add_executable(mdict_bench bench/mdict_bench.cpp tests/support/MDictBuilder.cpp)
target_include_directories(mdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(mdict_bench PRIVATE quillex_formats quillex_storage quillex_text)
