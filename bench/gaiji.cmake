# Book entries full of gaiji (mapped and drawn from the fonts) against the
# same entries without, through the engine object.
add_executable(gaiji_bench bench/gaiji_bench.cpp)
target_include_directories(gaiji_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(gaiji_bench interface)
target_include_directories(gaiji_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gaiji_bench PRIVATE qx_book_builder)
