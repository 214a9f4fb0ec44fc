# English base forms: irregular verb table and Porter stemmer.
qx_subsystem(text SOURCES
  text/StemWord.cpp
)
