# The installed library as another project uses it: CMake package,
# pkg-config file and public headers (needs the whole tree built). Only in
# uninstrumented builds: a sanitizer build's library needs the sanitizer
# runtime in every program that links it.
if(NOT QX_SANITIZE AND NOT QX_FUZZ)
  add_test(NAME InstallConsumerTest
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test -DCXX=${CMAKE_CXX_COMPILER}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/install/InstallConsumer.cmake)
endif()
