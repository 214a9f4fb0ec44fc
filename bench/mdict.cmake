# Lookups in a large MDict file written by the test tree's builder.
add_executable(mdict_bench bench/mdict_bench.cpp tests/support/MDictBuilder.cpp)
target_include_directories(mdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(mdict_bench formats)
target_link_libraries(mdict_bench PRIVATE qx_book_builder)
target_include_directories(mdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# Lookups in a 100,000-entry MDict dictionary through the public class,
# against the MDict reader alone.
add_executable(mdict_engine_bench bench/mdict_engine_bench.cpp tests/support/MDictBuilder.cpp)
target_include_directories(mdict_engine_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(mdict_engine_bench interface)
target_link_libraries(mdict_engine_bench PRIVATE qx_test_support)
target_include_directories(mdict_engine_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
