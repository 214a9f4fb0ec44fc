# Book and index builders of the test tree (qx_book_builder, declared with the
# sample books) for tests and benchmarks.
target_link_libraries(qx_test_support PUBLIC qx_book_builder)
