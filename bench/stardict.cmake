# StarDict lookups on GCIDE converted by dictd2dic into the build tree.
set(QX_GCIDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide)
add_custom_target(stardict_bench_data
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bench/make_gcide_stardict.sh ${QX_GCIDE_DIR}
  COMMENT "Converting dict-gcide to StarDict in ${QX_GCIDE_DIR}")
add_executable(stardict_bench bench/stardict_bench.cpp)
target_compile_definitions(stardict_bench PRIVATE QX_BENCH_GCIDE_IFO="${QX_GCIDE_DIR}/gcide.ifo")
qx_link_subsystems(stardict_bench formats)
target_include_directories(stardict_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# One exact lookup as a whole process through the StarDict reader alone,
# timed against sdcv by bench/stardict_vs_sdcv.sh.
add_executable(stardict_lookup bench/stardict_lookup.cpp)
qx_link_subsystems(stardict_lookup formats)
target_include_directories(stardict_lookup PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
