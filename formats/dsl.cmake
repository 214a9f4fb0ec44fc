# DSL dictionaries: the source reader, the card walk of the indexer, the
# headword forms, the card source and the markup conversion.
qx_subsystem(formats DEPENDS common text storage LIBS ZLIB::ZLIB SOURCES
  formats/CDSLIndexer.cpp
  formats/CDSLReader.cpp
  formats/CDSLSource.cpp
  formats/CDslCodePage.cpp
  formats/DslHeadword.cpp
  formats/DslText.cpp
  formats/DslTextValues.cpp
)
