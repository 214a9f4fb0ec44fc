# Conversions between UTF-16 paths and the platform's paths that never throw,
# used by every layer that takes a path.
qx_subsystem(text DEPENDS common SOURCES
  text/PathText.cpp
)
