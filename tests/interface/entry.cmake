# Book entries end to end through the public class.
qx_add_test(EntryTest SOURCES tests/interface/EntryTest.cpp
  USES interface library reader html gaiji search storage text)
# Its own program: it counts every heap allocation of the process.
qx_add_test(EntryAllocTest SOURCES tests/interface/EntryAllocTest.cpp tests/support/AllocCount.cpp
  USES interface library reader html gaiji search storage text)
