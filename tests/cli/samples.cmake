# The generator of the sample books in samples/books (run by hand when the
# samples change; its output is committed).
add_executable(qx_make_samples samples/MakeSamples.cpp)
target_link_libraries(qx_make_samples PRIVATE qx_test_support)
