# Random page reads from EBZip files through the block reader.
add_executable(zio_bench bench/zio_bench.cpp tests/storage/ZioWriters.cpp
  tests/storage/ZioWritersEpwing.cpp)
target_include_directories(zio_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(zio_bench PRIVATE quillex_storage quillex_text)
