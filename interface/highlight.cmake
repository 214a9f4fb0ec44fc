# The query marked in entry text of the formats that are not books.
qx_subsystem(interface DEPENDS html SOURCES
  interface/NonBookHighlight.cpp
)
