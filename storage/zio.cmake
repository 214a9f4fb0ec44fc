# Book block reader: plain, EBZip, EPWING Huffman, EBXA-C and S-EBXA files,
# and case-blind lookup of book file names.
qx_subsystem(storage DEPENDS common text LIBS ZLIB::ZLIB SOURCES
  storage/CFileLock.cpp
  storage/DerivedFile.cpp
  storage/CZio.cpp
  storage/FileFind.cpp
  storage/ZioEbxac.cpp
  storage/ZioEbzip.cpp
  storage/ZioEpwing.cpp
  storage/ZioIo.cpp
  storage/ZioSebxa.cpp
)
