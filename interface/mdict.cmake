# The resource folders of MDict dictionaries under the data folder.
qx_subsystem(interface SOURCES
  interface/CDictionaryMDict.cpp
)
