# The entry starts of an open full-text index.
qx_subsystem(fts SOURCES
  fts/CFtsTitles.cpp
)
