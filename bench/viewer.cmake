# Load on the web viewer's API (bench/viewer_bench.sh runs it).
add_executable(viewer_bench bench/viewer_bench.cpp)
target_link_libraries(viewer_bench PRIVATE PkgConfig::HTTPLIB Threads::Threads)
