# Information dump of a book: index table fields, areas, complex search.
qx_subsystem(reader SOURCES
  reader/EBDumpInfo.cpp
)
