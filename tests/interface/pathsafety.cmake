# Paths the file system cannot take or give back as UTF-16, through the
# public class and the readers below it.
qx_add_test(PathSafetyTest SOURCES tests/interface/PathSafetyTest.cpp USES interface)
