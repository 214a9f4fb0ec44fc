// QuillexServeTest.cpp -- `quillex serve` as a user starts it: the tool runs
// quillex-serve, which answers over HTTP; hostile Range headers get 416 and
// the server stays up (an exception inside the HTTP library must reach its
// own handler, which needs one C++ runtime in the program); bad options are
// refused by the tool before anything starts; a group without dictionaries
// stops serve and dictd (unless an empty viewer is asked for); a tool
// without quillex-serve says so.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ToolRun.h"
#include "ToolServer.h"

namespace {

namespace fs = std::filesystem;
using qxtest::RunTool;
using qxtest::ShellQuote;

// Sends request to 127.0.0.1:nPort and returns the status code of the
// answer; 0 when there was none.
int HttpStatus(int nPort, const std::string& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(nPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        char buf[512];
        ssize_t n = 0;
        while (answer.find("\r\n") == std::string::npos && (n = ::recv(fd, buf, sizeof buf, 0)) > 0)
            answer.append(buf, size_t(n));
    }
    ::close(fd);
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

std::string Get(int nPort, const std::string& path, const std::string& extra = "")
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(nPort) + "\r\n" + extra +
           "Connection: close\r\n\r\n";
}

class QuillexServe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scratch = fs::temp_directory_path() / ("qx_serve_" + std::to_string(::getpid()));
        fs::remove_all(m_scratch);
        fs::create_directories(m_scratch);
    }
    void TearDown() override { fs::remove_all(m_scratch); }
    fs::path m_scratch;
};

TEST_F(QuillexServe, HostileRangeHeadersGet416AndTheServerStaysUp)
{
    qxtest::CToolServer server("serve", {"--dicts", QX_GLOSSARY_DIR}, m_scratch);
    ASSERT_GT(server.Port(), 0) << server.Output();
    ASSERT_EQ(HttpStatus(server.Port(), Get(server.Port(), "/api/dicts")), 200);
    const char* ranges[] = {
        "bytes=0-18446744073709551615",
        "bytes=99999999999999999999-",
        "bytes=-99999999999999999999",
        "bytes=5-2",
    };
    for (const char* szRange : ranges) {
        EXPECT_EQ(HttpStatus(server.Port(), Get(server.Port(), "/api/dicts", std::string("Range: ") + szRange + "\r\n")), 416)
            << szRange;
        ASSERT_TRUE(server.Alive()) << szRange << "\n" << server.Output();
        EXPECT_EQ(HttpStatus(server.Port(), Get(server.Port(), "/api/dicts")), 200) << "after " << szRange;
    }
    EXPECT_EQ(server.Stop(), 0) << server.Output();
}

struct StartCase
{
    const char* szName;
    std::vector<std::string> args;
    int nStatus;
    const char* szErr;     // in standard error
};

TEST_F(QuillexServe, BadOptionsAreRefusedBeforeTheServerStarts)
{
    const StartCase cases[] = {
        {"port out of range", {"serve", "--port", "70000"}, 2, "--port takes a number from 0 to 65535"},
        {"unknown option", {"serve", "--bogus"}, 2, "unknown option '--bogus' for serve"},
        {"empty address", {"serve", "--listen", ""}, 2, "--listen needs an address"},
    };
    for (const StartCase& c : cases) {
        const qxtest::RunResult r = RunTool(c.args, m_scratch);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName << "\n" << r.err;
        EXPECT_NE(r.err.find(c.szErr), std::string::npos) << c.szName << "\n" << r.err;
    }
    // The help of serve comes from the program that runs it, with the same options.
    const qxtest::RunResult help = RunTool({"serve", "--help"}, m_scratch);
    EXPECT_EQ(help.nStatus, 0);
    EXPECT_NE(help.out.find("--listen"), std::string::npos) << help.out;
}

// Both servers fail, as search does, when the group has no dictionaries:
// a missing file or folder, an empty folder. An empty viewer starts only
// when asked for (its list can be edited while it runs); dictd has no such
// option.
TEST_F(QuillexServe, NoDictionariesIsAFailureUnlessAnEmptyViewerIsAskedFor)
{
    const fs::path empty = m_scratch / "empty";
    fs::create_directories(empty);
    const std::string missing = (m_scratch / "missing.ifo").string();
    const std::string good = std::string(QX_GLOSSARY_DIR) + "/stardict/glossary.ifo";
    const struct
    {
        const char* szName;
        std::string command;
        std::vector<std::string> args;
        int nStatus;                     // -1: it serves
        std::vector<std::string> err;    // in its output
    } cases[] = {
        {"serve, a missing file", "serve", {"--dict", missing}, 1,
         {"no such file: " + missing, "no dictionaries found", "--allow-empty"}},
        {"dictd, a missing file", "dictd", {"--dict", missing}, 1, {"no such file: " + missing, "no dictionaries found"}},
        {"serve, an empty folder", "serve", {"--dicts", empty.string()}, 1, {"no dictionaries found"}},
        {"dictd, an empty folder", "dictd", {"--dicts", empty.string()}, 1, {"no dictionaries found"}},
        {"serve, a missing folder even with --allow-empty", "serve",
         {"--allow-empty", "--dicts", (m_scratch / "nothing").string()}, 1, {"no such folder"}},
        {"dictd has no empty server", "dictd", {"--allow-empty", "--dicts", empty.string()}, 2,
         {"unknown option '--allow-empty'"}},
        {"serve, an empty viewer asked for", "serve", {"--allow-empty", "--dicts", empty.string()}, -1,
         {"serving 0 dictionaries"}},
        {"serve, one file of two missing: the other served", "serve", {"--dict", missing, "--dict", good}, -1,
         {"no such file: " + missing, "serving 1 dictionaries"}},
        {"dictd, one file of two missing: the other served", "dictd", {"--dict", missing, "--dict", good}, -1,
         {"no such file: " + missing, "serving 1 databases"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", (m_scratch / "data").string(), "--engines", "1"});
        qxtest::CToolServer server(c.command, args, m_scratch);
        const std::string out = server.Output();
        if (c.nStatus < 0) {
            ASSERT_GT(server.Port(), 0) << c.szName << "\n" << out;
            EXPECT_EQ(server.Stop(), 0) << c.szName;
        } else {
            EXPECT_EQ(server.Port(), 0) << c.szName << "\n" << out;
            EXPECT_EQ(server.Stop(), c.nStatus) << c.szName << "\n" << out;
        }
        for (const std::string& e : c.err)
            EXPECT_NE(out.find(e), std::string::npos) << c.szName << ": " << e << "\n" << out;
        if (c.nStatus >= 0)
            EXPECT_EQ(out.find("serving"), std::string::npos) << c.szName << "\n" << out;
    }
}

TEST_F(QuillexServe, AToolWithoutTheViewerSaysSo)
{
    // The tool alone in a folder: no quillex-serve beside it or in ../libexec.
    const fs::path bin = m_scratch / "bin";
    fs::create_directories(bin);
    fs::copy_file(QX_TOOL, bin / "quillex");
    const std::string cmd = ShellQuote((bin / "quillex").string()) + " serve --dicts " + ShellQuote(QX_GLOSSARY_DIR) +
                            " >" + ShellQuote((m_scratch / "out.txt").string()) + " 2>" +
                            ShellQuote((m_scratch / "err.txt").string());
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
    EXPECT_NE(qxtest::ReadText(m_scratch / "err.txt").find("the web viewer is not installed"), std::string::npos)
        << qxtest::ReadText(m_scratch / "err.txt");
    // Other commands need no quillex-serve.
    const std::string version = ShellQuote((bin / "quillex").string()) + " --version >/dev/null";
    EXPECT_EQ(std::system(version.c_str()), 0);
}

}  // namespace
