# User dictionaries behind the book reader, from arbitrary database files.
qx_add_fuzz(fuzz_CFormatUserDict USES html CORPUS tests/data/userdict)
# TSV lines of the userdict commands of the quillex tool.
qx_add_fuzz(fuzz_UserDictTsv USES text CORPUS tests/data/cli/tsv)
target_sources(fuzz_UserDictTsv PRIVATE cli/UserDictTsv.cpp)
if(QX_FUZZ)
  target_sources(fuzz_UserDictTsv_lf PRIVATE cli/UserDictTsv.cpp)
endif()
# Request heads before the web viewer's server parses them.
qx_add_fuzz(fuzz_HttpHead USES text CORPUS tests/data/cli/httphead)
target_sources(fuzz_HttpHead PRIVATE cli/viewer/HttpHead.cpp)
if(QX_FUZZ)
  target_sources(fuzz_HttpHead_lf PRIVATE cli/viewer/HttpHead.cpp)
endif()
