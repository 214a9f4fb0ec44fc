# Tests of the MDict reader: real files made by another MDict writer, and
# files written by the test tree's builder (tests/support/MDictBuilder).
qx_add_test(MDictTest SOURCES
  tests/formats/Ripemd128Test.cpp
  tests/formats/CMDictFixtureTest.cpp
  tests/formats/CMDictSearchTest.cpp
  tests/formats/CMDictKeyOrderTest.cpp
  tests/formats/CMDictDamageTest.cpp
  tests/formats/CMDictBookTest.cpp
  tests/formats/MDictTextTest.cpp
  tests/formats/MDictResourceFileTest.cpp
  tests/support/MDictBuilder.cpp
  USES formats storage text)
# Writes the fuzz corpus in tests/data/mdict (see its README.md).
add_executable(mdict_corpus tests/formats/MakeMDictCorpus.cpp tests/support/MDictBuilder.cpp)
qx_link_subsystems(mdict_corpus formats)
target_link_libraries(mdict_corpus PRIVATE qx_test_support)
# The LZO1X decoder; compared with liblzo2 when it is installed (the library
# and the tool never link it: it is GPL).
find_path(QX_LZO2_INCLUDE_DIR lzo/lzo1x.h)
find_library(QX_LZO2_LIBRARY NAMES lzo2)
qx_add_test(Lzo1xTest SOURCES tests/formats/Lzo1xTest.cpp USES formats)
if(QX_LZO2_INCLUDE_DIR AND QX_LZO2_LIBRARY)
  target_include_directories(Lzo1xTest PRIVATE ${QX_LZO2_INCLUDE_DIR})
  target_link_libraries(Lzo1xTest PRIVATE ${QX_LZO2_LIBRARY})
  target_compile_definitions(Lzo1xTest PRIVATE QX_HAVE_LZO2)
endif()
