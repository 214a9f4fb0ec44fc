# EBZip compressor against gzip -6 on a generated 64 MiB book-like file.
add_executable(ebzip_bench bench/ebzip_bench.cpp)
target_include_directories(ebzip_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
qx_link_subsystems(ebzip_bench storage)
