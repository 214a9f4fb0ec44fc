# Whole-process lookups of the quillex tool against sdcv on GCIDE as
# StarDict: cmake --build <tree> --target cli_bench
add_custom_target(cli_bench
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bench/cli_vs_sdcv.sh $<TARGET_FILE:quillex_cli>
          ${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide
  DEPENDS quillex_cli stardict_bench_data
  USES_TERMINAL)
