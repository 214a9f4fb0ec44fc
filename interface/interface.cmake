# Host interface: the public class and the engine object behind it.
qx_subsystem(interface SOURCES
  interface/Version.cpp
)
