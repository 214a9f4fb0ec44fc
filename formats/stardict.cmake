# StarDict dictionaries: settings, headword index and offset file, synonyms,
# record conversion into pieces, and the dictionary object the book reader calls.
qx_subsystem(formats DEPENDS common text storage SOURCES
  formats/CStarDict.cpp
  formats/CStarDictIfo.cpp
  formats/CStarDictIndex.cpp
  formats/CStarDictSyn.cpp
  formats/CStarDictWordList.cpp
  formats/CRecordPieces.cpp
  formats/StarDictHtml.cpp
  formats/StarDictRecord.cpp
)
