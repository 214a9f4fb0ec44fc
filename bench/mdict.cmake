# Lookups in a large MDict file written by the test tree's builder.
add_executable(mdict_bench bench/mdict_bench.cpp tests/support/MDictBuilder.cpp)
target_include_directories(mdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(mdict_bench formats)
target_include_directories(mdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
