# The Debian package made by cpack, unpacked into an empty folder and run.
add_test(NAME QuillexPackageTest
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/package_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/samples/glossary)
set_tests_properties(QuillexPackageTest PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
