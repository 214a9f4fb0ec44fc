# DSL indexing against raw inserts of the same rows, and exact lookups in
# the index it makes. The source comes from bench/make_gcide_dsl.sh.
add_executable(dsl_bench bench/dsl_bench.cpp)
qx_link_subsystems(dsl_bench interface)
target_include_directories(dsl_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(dsl_bench PRIVATE SQLite::SQLite3)
