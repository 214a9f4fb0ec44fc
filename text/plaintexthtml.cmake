# Plain text and script-free markup of dictionaries as entry HTML: the
# escaper, line breaks and address marks the page builder and the user
# dictionary's titles share.
qx_subsystem(text SOURCES
  text/PlainTextHtml.cpp
)
