# Search: the query words and the search orchestration.
qx_subsystem(search DEPENDS library SOURCES
  search/CSearch.cpp
  search/CSearchWordList.cpp
  search/RomajiToKana.cpp
)
