# Book entries end to end through the public class.
qx_add_test(EntryTest SOURCES tests/interface/EntryTest.cpp
  USES interface library reader html search storage text)
