# Search: the query words and the search orchestration.
qx_subsystem(search DEPENDS library match SOURCES
  search/CSearch.cpp
  search/CSearchWordList.cpp
  search/CSearchMatched.cpp
  search/CSearchSuggest.cpp
  search/CSearchBook.cpp
  search/CBookPlaces.cpp
  search/BookPlacesFile.cpp
  search/CHeadwordCache.cpp
  search/RomajiToKana.cpp
)
