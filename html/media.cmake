# Media of book entries in pages: the files written under "files", picture
# kinds and MPEG audio told by their bytes, gaiji as characters or bitmaps.
qx_subsystem(html SOURCES
  html/DerivedFiles.cpp
  html/MediaBytes.cpp
  html/GaijiHtml.cpp
  html/CGaijiImages.cpp
  html/CMediaTags.cpp
)
