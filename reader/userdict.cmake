# The user dictionary behind the book reader: the store (userdict/), the
# entry text of its rows (script removal shared with the StarDict reader)
# and the DSL source of a DSL index.
qx_subsystem(reader DEPENDS userdict formats SOURCES
  reader/CFormatUserDictText.cpp
  reader/CUserDslSource.cpp
  reader/DslIndexBuild.cpp
  reader/UserEntryText.cpp
)
