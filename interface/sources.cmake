# Host interface: the public class and the engine object behind it.
qx_subsystem(interface SOURCES
  interface/Version.cpp
)
target_include_directories(quillex_interface PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
