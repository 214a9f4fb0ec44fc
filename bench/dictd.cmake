# Load generator for the DICT server benchmark (bench/dictd_bench.sh).
add_executable(dict_load bench/dict_load.cpp)
target_link_libraries(dict_load PRIVATE Threads::Threads)
