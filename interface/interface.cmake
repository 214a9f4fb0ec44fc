# Host interface: the public class and the engine object behind it.
qx_subsystem(interface DEPENDS html SOURCES
  interface/Version.cpp
  interface/Dictionary.cpp
  interface/DictionaryCompress.cpp
  interface/DictionaryUserDict.cpp
  interface/DictionaryFullText.cpp
  interface/CDictionary.cpp
  interface/CDictionaryUserDict.cpp
  interface/CDictionaryText.cpp
  interface/CDictionaryMenu.cpp
  interface/CDictionarySearch.cpp
  interface/CDictionaryMatch.cpp
  interface/CDictionaryHistory.cpp
)
