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
