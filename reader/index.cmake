# Index search of books: query keys, index pages, the hit store, text scans,
# menus and the complex-search definition.
qx_subsystem(reader DEPENDS common text storage SOURCES
  reader/BookHeadwords.cpp
  reader/CEBComplexDef.cpp
  reader/CEBHitStore.cpp
  reader/CEBIndexSearch.cpp
  reader/CEBLeafScan.cpp
  reader/CEBTextScan.cpp
  reader/EBIndexKey.cpp
)
