# Tagged entry text: the writers of every tag and entity.
qx_subsystem(reader SOURCES
  reader/TaggedText.cpp
)
