# Dictionary library configuration: the group and its group file, the
# options record, the colour table and the dictionary profiles.
qx_subsystem(library DEPENDS reader gaiji SOURCES
  library/TextLines.cpp
  library/CColorTbl.cpp
  library/CEBDictProf.cpp
  library/CGroupFile.cpp
  library/DictEntry.cpp
  library/SubbookFolder.cpp
  library/CEBGroup.cpp
  library/CEBGroupOpen.cpp
  library/CEBGroupFile.cpp
)
