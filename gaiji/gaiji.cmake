# Gaiji map: user map files to Unicode, and its cache file GaijiMap.db.
# Includes common/, text/ and storage/ (unique names for the cache file).
qx_subsystem(gaiji DEPENDS common text storage SOURCES
  gaiji/CGaijiMap.cpp
  gaiji/GaijiMapDB.cpp
  gaiji/GaijiMapText.cpp
  gaiji/GaijiRecords.cpp
)
