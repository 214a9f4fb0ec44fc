# Text decoder of book text: the decoding loop, escape codes, graphic menus
# and the emitter tables.
qx_subsystem(reader DEPENDS common text storage SOURCES
  reader/CEBDecoder.cpp
  reader/CEBEscapes.cpp
  reader/CGraphicMenu.cpp
  reader/CTextSequences.cpp
  reader/CTextRun.cpp
  reader/EBEmitters.cpp
)
