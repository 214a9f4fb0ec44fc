# Full-text search of books through the index beside the text file: the
# index search (CEBIndexSearch) reads it through the file side (fts/).
qx_subsystem(reader DEPENDS fts)
