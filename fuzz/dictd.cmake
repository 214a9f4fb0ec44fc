# dictd databases: the headword index.
qx_add_fuzz(fuzz_CDictdIndex USES formats storage text CORPUS tests/data/dictd)
# dictd.conf files of quillex dictd --conf.
qx_add_fuzz(fuzz_DictdConf USES text CORPUS tests/data/cli/dictdconf)
target_sources(fuzz_DictdConf PRIVATE cli/DictdConf.cpp)
if(QX_FUZZ)
  target_sources(fuzz_DictdConf_lf PRIVATE cli/DictdConf.cpp)
endif()
