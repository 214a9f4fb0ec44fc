# Index areas of test books: B-tree indexes, menus, complex-search
# definitions and search names.
target_sources(qx_test_support PRIVATE tests/support/IndexBuilder.cpp)
