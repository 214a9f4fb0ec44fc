# Book-supplied file names reduced to a safe alphabet before they name files.
qx_subsystem(text SOURCES
  text/SafeFileName.cpp
)
