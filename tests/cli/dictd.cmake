# The DICT server: protocol text forms, and the server over sockets.
qx_add_test(DictProtocolTest SOURCES tests/cli/DictProtocolTest.cpp cli/DictProtocol.cpp)
qx_add_test(DictServerTest SOURCES tests/cli/DictServerTest.cpp tests/search/SearchTestBook.cpp
            cli/CDictServer.cpp cli/CDictSession.cpp cli/CDictBackend.cpp cli/DictProtocol.cpp cli/DictNames.cpp
            cli/EntryText.cpp cli/DictdConf.cpp
            LIBS quillex Threads::Threads)
# dictd.conf files: sections and access rules.
qx_add_test(DictdConfTest SOURCES tests/cli/DictdConfTest.cpp cli/DictdConf.cpp)
