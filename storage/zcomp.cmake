# EBZip compressor: compression, uncompression, checksum test, output paths.
qx_subsystem(storage DEPENDS common text LIBS ZLIB::ZLIB SOURCES
  storage/CZComp.cpp
  storage/CZCompDeflater.cpp
  storage/CZCompIndexPage.cpp
  storage/CZCompPath.cpp
  storage/CZCompWriter.cpp
)
