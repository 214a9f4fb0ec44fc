# Book entries decoded and converted into HTML, against copying their pages.
add_executable(entry_bench bench/entry_bench.cpp tests/support/AllocCount.cpp)
target_include_directories(entry_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(entry_bench PRIVATE quillex qx_book_builder)
