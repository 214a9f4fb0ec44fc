# Character codes and conversions, the code page 932 converter, the markup
# tokenizer.
qx_subsystem(text SOURCES
  text/jclib.cpp
  text/Cp932.cpp
  text/CParseTag.cpp
)
