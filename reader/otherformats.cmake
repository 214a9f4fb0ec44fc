# The PDIC and StarDict parts of the format seam use the format readers.
qx_subsystem(reader DEPENDS formats SOURCES)
