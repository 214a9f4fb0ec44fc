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
