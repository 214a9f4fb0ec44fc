# Random page reads from EBZip files through the block reader.
add_executable(zio_bench bench/zio_bench.cpp tests/storage/ZioWriters.cpp
  tests/storage/ZioWritersEpwing.cpp)
target_include_directories(zio_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
qx_link_subsystems(zio_bench storage)
