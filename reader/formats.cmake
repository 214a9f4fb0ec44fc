# The seam to the dictionary formats that are not books, with one part per
# format (PDIC, user dictionary, StarDict, MDict, dictd).
qx_subsystem(reader DEPENDS common text storage SOURCES
  reader/COtherFormats.cpp
  reader/FormatTable.cpp
  reader/CFormatMDict.cpp
  reader/CFormatPdic.cpp
  reader/CFormatDictd.cpp
  reader/CFormatStarDict.cpp
  reader/CFormatUserDict.cpp
  reader/FormatHeadwords.cpp
)
