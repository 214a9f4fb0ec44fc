# Exact lookups through the public class on GCIDE as StarDict (the data of
# stardict_bench_data), against std::lower_bound in the same run.
add_executable(search_bench bench/search_bench.cpp)
target_compile_definitions(search_bench PRIVATE QX_BENCH_GCIDE_IFO="${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide/gcide.ifo")
qx_link_subsystems(search_bench interface)
target_include_directories(search_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
