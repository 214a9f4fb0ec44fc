# Exact lookups and bulk inserts of the user dictionary store, with raw
# SQLite inserts of the same rows as the floor.
add_executable(userdict_bench bench/userdict_bench.cpp)
target_link_libraries(userdict_bench PRIVATE quillex_userdict quillex_text)
