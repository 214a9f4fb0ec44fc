# MDict reader: .mdx and .mdd files (header, key and record sections,
# compressed and scrambled blocks, text formatting, resources).
qx_subsystem(formats DEPENDS common text storage LIBS Deflate::Deflate ZLIB::ZLIB SOURCES
  formats/CMDict.cpp
  formats/CMDictBlockCache.cpp
  formats/CMDictBook.cpp
  formats/CMDictFile.cpp
  formats/CMDictHeader.cpp
  formats/CMDictKeyFinder.cpp
  formats/CMDictKeyIndex.cpp
  formats/CMDictRecordIndex.cpp
  formats/Lzo1x.cpp
  formats/MDictBlock.cpp
  formats/MDictEncoding.cpp
  formats/MDictKeyCompare.cpp
  formats/MDictResources.cpp
  formats/MDictText.cpp
  formats/Ripemd128.cpp
)
