# Parsers of the dictionary library's text files: the group file,
# profile.ini and color.dat.
qx_add_fuzz(fuzz_CEBGroup USES library gaiji reader storage text CORPUS tests/data/library/group)
qx_add_fuzz(fuzz_CEBDictProf USES library gaiji reader storage text CORPUS tests/data/library/profile)
qx_add_fuzz(fuzz_CColorTbl USES library gaiji reader storage text CORPUS tests/data/library/color)
