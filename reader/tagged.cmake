# Tagged entry text: the writers of every tag and entity.
qx_subsystem(reader DEPENDS common text storage SOURCES
  reader/TaggedText.cpp
)
