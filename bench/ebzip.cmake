# EBZip compressor against gzip -6 on a generated 64 MiB book-like file.
add_executable(ebzip_bench bench/ebzip_bench.cpp)
target_link_libraries(ebzip_bench PRIVATE quillex_storage quillex_text)
