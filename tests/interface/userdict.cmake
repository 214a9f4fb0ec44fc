# User dictionaries through the public class: the editor, the dictionary in
# a group, and direct SQL on the files to plant failures and look at rows.
qx_add_test(UserDictionaryTest SOURCES tests/interface/UserDictionaryTest.cpp tests/userdict/UserDictDb.cpp
  tests/support/MDictBuilder.cpp USES interface)
