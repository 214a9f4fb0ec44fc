# The tool's configuration file.
qx_add_fuzz(fuzz_CConfigFile USES text CORPUS tests/data/config)
target_sources(fuzz_CConfigFile PRIVATE cli/CConfigFile.cpp)
if(QX_FUZZ)
  target_sources(fuzz_CConfigFile_lf PRIVATE cli/CConfigFile.cpp)
endif()
