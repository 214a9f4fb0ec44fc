# EBZip compressor: compression, uncompression, checksum test, output paths.
qx_subsystem(storage SOURCES
  storage/CZComp.cpp
  storage/CZCompDeflater.cpp
  storage/CZCompIndexPage.cpp
  storage/CZCompPath.cpp
  storage/CZCompWriter.cpp
)
# The compression version of an EPWING text file comes from the book's
# catalog, so this part is built with the book reader.
qx_subsystem(reader SOURCES
  storage/CZCompVersion.cpp
)
