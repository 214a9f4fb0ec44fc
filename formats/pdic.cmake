# PDIC dictionaries: header, index, data blocks and records, BOCU-1 text,
# searches, and the tagged entry text of their records.
qx_subsystem(formats DEPENDS common text storage SOURCES
  formats/Bocu1.cpp
  formats/CPDicData.cpp
  formats/CPDicFile.cpp
  formats/CPDicIndex.cpp
  formats/CPDicReader.cpp
  formats/CPDicSearch.cpp
  formats/PDicHeader.cpp
  formats/PDicKey.cpp
  formats/PDicText.cpp
)
