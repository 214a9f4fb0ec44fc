# The sample books of the demo and the tool tests: written into the build
# tree by samples/MakeSamples.cpp each time the generator is built, so no
# book file is kept in the repository.
add_executable(qx_make_samples samples/MakeSamples.cpp)
target_link_libraries(qx_make_samples PRIVATE qx_book_builder)
set(QX_SAMPLE_BOOKS "${CMAKE_BINARY_DIR}/samples/books")
add_custom_command(TARGET qx_make_samples POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${QX_SAMPLE_BOOKS}"
  COMMAND qx_make_samples "${QX_SAMPLE_BOOKS}"
  COMMENT "Writing the sample books to ${QX_SAMPLE_BOOKS}")

# The glossary of the project (samples/glossary.tsv) as a sample dictionary
# of every format, written to <build>/samples/glossary by MakeGlossary.cpp.
add_executable(qx_make_glossary samples/MakeGlossary.cpp tests/formats/PDicBuilder.cpp tests/support/MDictBuilder.cpp)
target_link_libraries(qx_make_glossary PRIVATE qx_book_builder)
qx_link_subsystems(qx_make_glossary userdict formats reader text)
set(QX_SAMPLE_GLOSSARY "${CMAKE_BINARY_DIR}/samples/glossary")
add_custom_command(TARGET qx_make_glossary POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${QX_SAMPLE_GLOSSARY}"
  COMMAND qx_make_glossary ${CMAKE_CURRENT_SOURCE_DIR}/samples/glossary.tsv "${QX_SAMPLE_GLOSSARY}"
  COMMENT "Writing the sample glossary to ${QX_SAMPLE_GLOSSARY}")
add_custom_target(qx_samples ALL DEPENDS qx_make_samples qx_make_glossary)
