# Whole processes timed in pairs against a reference command.
add_executable(process_pairs bench/process_pairs.cpp)
# Whole-process lookups of the quillex tool against sdcv on GCIDE as
# StarDict: cmake --build <tree> --target cli_bench
add_custom_target(cli_bench
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bench/cli_vs_sdcv.sh $<TARGET_FILE:quillex_cli>
          ${CMAKE_CURRENT_BINARY_DIR}/bench-data/gcide $<TARGET_FILE:process_pairs>
  DEPENDS quillex_cli stardict_bench_data process_pairs
  USES_TERMINAL)
# The start-up of the tool against a static C hello-world:
# cmake --build <tree> --target startup_bench
add_custom_target(startup_bench
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bench/startup.sh $<TARGET_FILE:quillex_cli> $<TARGET_FILE:process_pairs>
  DEPENDS quillex_cli process_pairs
  USES_TERMINAL)
# quillex list and search --all over about a hundred dictionaries against
# sdcv: cmake --build <tree> --target list_bench
add_custom_target(list_bench
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/bench/list_vs_sdcv.py $<TARGET_FILE:quillex_cli>
          ${CMAKE_BINARY_DIR}/samples/glossary
  DEPENDS quillex_cli qx_samples
  USES_TERMINAL)
