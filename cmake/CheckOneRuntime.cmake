# Fails the build when BINARY, linked with the static C++ runtime, also
# loads the shared one (through a shared C++ library it links).
execute_process(COMMAND ${LDD} ${BINARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(rc EQUAL 0 AND out MATCHES "libstdc\\+\\+\\.so")
  string(REGEX MATCHALL "[^\n]*\\.so[^\n]*" libs "${out}")
  string(REPLACE ";" "\n" libs "${libs}")
  file(REMOVE ${BINARY})
  message(FATAL_ERROR "${BINARY} holds the static C++ runtime and loads libstdc++.so too "
          "(two C++ runtimes): link its shared C++ libraries statically or keep them out of it "
          "(cli/static.cmake). It loads:\n${libs}")
endif()
