# The matching layer on GCIDE as StarDict (the data of stardict_bench_data)
# and on generated headwords (the StarDict of match_bench_data).
set(QX_BIG_MIXED_DIR ${CMAKE_CURRENT_BINARY_DIR}/bench-data/bigmixed)
add_custom_target(match_bench_data
  COMMAND ${CMAKE_COMMAND} -E env python3 ${CMAKE_CURRENT_SOURCE_DIR}/bench/make_big_stardict.py ${QX_BIG_MIXED_DIR} 3000000 mixed
  COMMENT "Writing 3 million generated headwords as StarDict in ${QX_BIG_MIXED_DIR}")
add_executable(match_bench bench/match_bench.cpp)
target_compile_definitions(match_bench PRIVATE QX_BENCH_GCIDE_IFO="${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide/gcide.ifo"
                                               QX_BENCH_BIG_IFO="${QX_BIG_MIXED_DIR}/big.ifo")
qx_link_subsystems(match_bench interface)
target_include_directories(match_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
# Globs and fuzzy search in a generated book against its own prefix search.
add_executable(book_match_bench bench/book_match_bench.cpp)
target_link_libraries(book_match_bench PRIVATE qx_book_builder)
qx_link_subsystems(book_match_bench interface)
target_include_directories(book_match_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
