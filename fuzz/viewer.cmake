# The web viewer's history and favourites files, from arbitrary bytes.
qx_add_fuzz(fuzz_CViewerStore USES text CORPUS tests/data/viewerstore)
target_link_libraries(fuzz_CViewerStore PRIVATE qx_viewer)
if(QX_FUZZ)
  target_link_libraries(fuzz_CViewerStore_lf PRIVATE qx_viewer)
endif()
