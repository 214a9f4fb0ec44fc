# Search: the hit list, the query words and the search orchestration.
qx_subsystem(search SOURCES
  search/CItemList.cpp
  search/CSearch.cpp
  search/CSearchWordList.cpp
  search/RomajiToKana.cpp
)
