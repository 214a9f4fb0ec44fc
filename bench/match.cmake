# The matching layer on GCIDE as StarDict (the data of stardict_bench_data)
# and on generated headwords.
add_executable(match_bench bench/match_bench.cpp)
target_compile_definitions(match_bench PRIVATE QX_BENCH_GCIDE_IFO="${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide/gcide.ifo")
qx_link_subsystems(match_bench interface)
target_include_directories(match_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
