# The DICT server: protocol text forms, and the server over sockets.
qx_add_test(DictProtocolTest SOURCES tests/cli/DictProtocolTest.cpp cli/DictProtocol.cpp)
qx_add_test(DictServerTest SOURCES tests/cli/DictServerTest.cpp tests/search/SearchTestBook.cpp
            cli/CDictServer.cpp cli/CDictSession.cpp cli/CDictBackend.cpp cli/CEnginePool.cpp cli/DictProtocol.cpp
            cli/DictNames.cpp cli/EntryText.cpp cli/DictdConf.cpp
            LIBS quillex Threads::Threads)
# dictd.conf files: sections and access rules.
qx_add_test(DictdConfTest SOURCES tests/cli/DictdConfTest.cpp cli/DictdConf.cpp)
# The DICT backend over a pool of engines, many threads at once.
qx_add_test(DictBackendPoolTest SOURCES tests/cli/DictBackendPoolTest.cpp
            cli/CDictBackend.cpp cli/CEnginePool.cpp cli/DictProtocol.cpp cli/DictNames.cpp cli/EntryText.cpp
            LIBS quillex Threads::Threads)
target_include_directories(DictBackendPoolTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cli)
