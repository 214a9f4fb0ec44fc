# Exact lookups and bulk inserts of the user dictionary store, with raw
# SQLite inserts of the same rows as the floor.
add_executable(userdict_bench bench/userdict_bench.cpp)
qx_link_subsystems(userdict_bench userdict)
target_include_directories(userdict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
