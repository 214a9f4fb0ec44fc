# Book media: gaiji glyphs from the book's fonts, monochrome BMP images,
# pictures, sounds and colour samples.
qx_subsystem(reader SOURCES
  reader/CEBGlyphs.cpp
  reader/CEBMedia.cpp
  reader/CEBSound.cpp
  reader/CSoundMap.cpp
  reader/MonoBmp.cpp
)
