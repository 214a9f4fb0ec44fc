# English base forms: irregular verb table and Porter stemmer.
qx_subsystem(text DEPENDS common SOURCES
  text/StemWord.cpp
)
