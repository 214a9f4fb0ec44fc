# dictd databases: the .index, its headword order, the bodies through the
# dictzip reader, and their HTML.
qx_subsystem(formats DEPENDS common text storage SOURCES
  formats/CDictdIndex.cpp
  formats/CDictdReader.cpp
  formats/CDictdSearch.cpp
  formats/DictdText.cpp
  formats/DictdKey.cpp
  formats/DictdMatch.cpp
)
