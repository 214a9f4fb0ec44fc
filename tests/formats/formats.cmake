# StarDict reader: record conversion, dictionaries written by the test
# builder, and the real dictionaries of the fixtures folder.
add_library(qx_stardict_builder STATIC tests/formats/StarDictBuilder.cpp tests/storage/DictzipWriter.cpp)
target_link_libraries(qx_stardict_builder PUBLIC qx_test_support ZLIB::ZLIB)
qx_add_test(StarDictRecordTest SOURCES tests/formats/StarDictRecordTest.cpp USES html)
qx_add_test(CStarDictIfoTest SOURCES tests/formats/CStarDictIfoTest.cpp USES formats storage text)
qx_add_test(CStarDictTest SOURCES tests/formats/CStarDictTest.cpp
  USES html LIBS qx_stardict_builder)
qx_add_test(StarDictFixturesTest SOURCES tests/formats/StarDictFixturesTest.cpp
  USES html)

# Writes the fuzz seeds under tests/data/stardict and tests/data/dictzip (run by hand).
add_executable(stardict_make_corpus tests/formats/StarDictCorpusMain.cpp)
target_link_libraries(stardict_make_corpus PRIVATE qx_stardict_builder)

# dictd databases: small damaged ones, and those installed under /usr/share/dictd.
qx_add_test(CDictdReaderTest SOURCES tests/formats/CDictdReaderTest.cpp USES formats storage text)
qx_add_test(DictdMatchTest SOURCES tests/formats/DictdMatchTest.cpp USES formats storage text)
