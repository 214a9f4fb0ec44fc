# Load on the web viewer's API (bench/viewer_bench.sh runs it).
add_executable(viewer_bench bench/viewer_bench.cpp)
target_link_libraries(viewer_bench PRIVATE PkgConfig::HTTPLIB Threads::Threads)
# The viewer's API over a pool of engines, without HTTP.
add_executable(viewer_pool_bench bench/viewer_pool_bench.cpp cli/EntryText.cpp)
target_link_libraries(viewer_pool_bench PRIVATE qx_viewer)
