# Book reader at file level: catalogs, subbook text files and their index
# tables, areas, the block cursor, the reader's open and close.
qx_subsystem(reader DEPENDS common text storage SOURCES
  reader/CAreaList.cpp
  reader/CBlockCursor.cpp
  reader/CBookFile.cpp
  reader/CCatalog.cpp
  reader/CEBReader.cpp
  reader/EpwingVersion.cpp
  reader/IndexNames.cpp
)
