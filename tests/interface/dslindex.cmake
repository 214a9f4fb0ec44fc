# DSL indexes through the public class, over the real DSL sources.
qx_add_test(DslIndexTest SOURCES tests/interface/DslIndexTest.cpp USES interface)
