# Book builder of the test tree: writes EB-family and EPWING books for tests
# and benchmarks.
target_sources(qx_test_support PRIVATE tests/support/BookBuilder.cpp)
target_link_libraries(qx_test_support PUBLIC ZLIB::ZLIB)
