# The tool starts for every lookup: the C++ runtime is linked into it, so
# the dynamic linker resolves no libstdc++ symbols at start. (Not with the
# sanitizers, whose runtimes want the shared ones.)
if(NOT QX_SANITIZE AND NOT QX_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(quillex_cli PRIVATE -static-libstdc++ -static-libgcc)
endif()
