# The MDict part of the format seam reads its dictionaries with the MDict
# reader of formats/.
qx_subsystem(reader DEPENDS formats)
