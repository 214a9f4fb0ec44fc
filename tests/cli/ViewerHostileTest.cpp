// ViewerHostileTest.cpp -- the web viewer's server against clients that
// misbehave on raw sockets: heads too large or too many, a Range header
// past 64 bits, hundreds of silent or half-sent connections while a normal
// client is answered, and the first-byte timeout. Also the head check's
// table of requests.
#include "viewer/CViewerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "support/Fixtures.h"
#include "viewer/CViewerApi.h"
#include "viewer/HttpHead.h"

namespace {

TEST(HttpHeadTest, BoundsAndRefusesHeads)
{
    // The limits are set low so that short strings can reach and pass each of them: 40 bytes for
    // the request line, 3 headers, 120 bytes for the head.
    HTTP_HEAD_LIMITS limits;
    limits.nMaxRequestLine = 40;
    limits.nMaxHeaders = 3;
    limits.nMaxHeadBytes = 120;
    // 5 bytes for "GET /", 24 letters, 9 for " HTTP/1.1" and 2 for CR LF make 40, so the line end
    // counts towards the limit. One letter more gives the refused case.
    const std::string line40 = "GET /" + std::string(24, 'a') + " HTTP/1.1\r\n";   // 40 bytes
    // nBytes runs through the blank line and leaves out any body: 16 for the request line, 9 for
    // "Host: a" and 2 for the blank line make 27. An overlong request line is refused even before
    // its end arrives. 18446744073709551615 is 2^64-1, too large for a signed 64-bit number, while
    // 18 nines fit. The NUL case passes its length, 28, because a string built from the bare
    // literal would stop at the NUL.
    const struct { const char* szName; std::string head; HttpHeadState state; size_t nBytes; } kCases[] = {
        {"whole", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", HttpHeadState::Complete, 27},
        {"body after the head", "GET / HTTP/1.1\r\n\r\nxyz", HttpHeadState::Complete, 18},
        {"not yet ended", "GET / HTTP/1.1\r\nHost: a\r\n", HttpHeadState::Incomplete, 0},
        {"request line at the limit", line40 + "\r\n", HttpHeadState::Complete, 42},
        {"request line past it", "GET /" + std::string(25, 'a') + " HTTP/1.1\r\n\r\n", HttpHeadState::UriTooLong, 0},
        {"request line past it, unended", "GET /" + std::string(60, 'a'), HttpHeadState::UriTooLong, 0},
        {"three headers", "GET / HTTP/1.1\r\na: 1\r\nb: 2\r\nc: 3\r\n\r\n", HttpHeadState::Complete, 36},
        {"four headers", "GET / HTTP/1.1\r\na: 1\r\nb: 2\r\nc: 3\r\nd: 4\r\n\r\n", HttpHeadState::HeadTooLarge, 0},
        {"too many bytes", "GET / HTTP/1.1\r\nx: " + std::string(110, 'v') + "\r\n\r\n", HttpHeadState::HeadTooLarge, 0},
        {"huge range", "GET / HTTP/1.1\r\nRANGE: bytes=0-18446744073709551615\r\n\r\n", HttpHeadState::BadRange, 0},
        {"huge range start", "GET / HTTP/1.1\r\nrange: bytes=99999999999999999999-\r\n\r\n", HttpHeadState::BadRange, 0},
        {"range in bounds", "GET / HTTP/1.1\r\nRange: bytes=0-999999999999999999\r\n\r\n", HttpHeadState::Complete, 53},
        {"digits elsewhere", "GET / HTTP/1.1\r\nX-Range: 18446744073709551615\r\n\r\n", HttpHeadState::Complete, 49},
        {"bare LF", "GET / HTTP/1.1\nHost: a\n\n", HttpHeadState::Bad, 0},
        {"CR inside a line", "GET / HTTP/1.1\r\nHo\rst: a\r\n\r\n", HttpHeadState::Bad, 0},
        {"NUL", std::string("GET / HTTP/1.1\r\nHo\0st: a\r\n\r\n", 28), HttpHeadState::Bad, 0},
    };
    for (const auto& c : kCases) {
        const HTTP_HEAD_CHECK check = CheckHttpHead(c.head.data(), c.head.size(), limits);
        // The states are compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(check.state), int(c.state)) << c.szName;
        // The head's length is compared only for a complete head; the 0 in the other rows is a
        // filler.
        if (c.state == HttpHeadState::Complete) {
            EXPECT_EQ(check.nHeadBytes, c.nBytes) << c.szName;
        }
    }
}

// A raw connection to the server on 127.0.0.1.
int Connect(int nPort)
{
    // The caller owns the returned descriptor and must close it. A result of -1 means that either
    // the socket or the connection failed, and nothing is left open then.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(nPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sends on fd until it closes or nMillis pass without a byte.
std::string ReadAll(int fd, int nMillis)
{
    std::string out;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The wait starts anew after each piece received, so nMillis limits the silence between
        // pieces and not the total time. A server that keeps the connection open therefore costs
        // one full nMillis at the end.
        if (::poll(&p, 1, nMillis) <= 0)
            break;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero is the server's close and a negative value an error such as a reset; in both cases
        // what arrived before is still returned.
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
    }
    return out;
}

size_t ResidentBytes()
{
    // The second number in statm is the resident size in pages, hence the page size factor. The
    // server runs inside this test process, so its memory is included, along with the test's own.
    std::ifstream in("/proc/self/statm");
    size_t nPages = 0, nResident = 0;
    in >> nPages >> nResident;
    return nResident * size_t(::sysconf(_SC_PAGESIZE));
}

class ViewerHostileTest : public ::testing::Test
{
protected:
    // Builds a book with two entries, opens it through a dictionary group and serves it from a
    // background thread, so that the tests talk to a real server over loopback.
    void SetUp() override
    {
        qxtest::SEARCH_SUBBOOK a;
        a.dir = "FRUITS";
        a.entries = {"APPLE", "BANANA"};
        a.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＢＡＮＡＮＡ", {1}}};
        ASSERT_EQ(qxtest::WriteSearchBook(dir.Path() / "books" / "BOOK", {a}).size(), 1u);
        const std::filesystem::path data = dir.Path() / "data";
        std::filesystem::create_directories(data / "files");
        dict.InitializeDictionary();
        dict.SetDataPath(data.u16string());
        dict.SetDictionaryPath((dir.Path() / "books").u16string());
        ASSERT_EQ(dict.SelectGroup(u"TAVOLET.grp", true), 1);
        api = std::make_unique<CViewerApi>(&dict, data.string(), "TAVOLET.grp");
        VIEWER_OPTIONS opt;
        // Port 0 lets the system pick a free port, and Start returns the one chosen.
        opt.nPort = 0;
        opt.szFilesDir = (data / "files").string();
        server = std::make_unique<CViewerServer>(api.get(), opt);
        // Start comes before the thread so that nPort is set, and known to be valid, before a test
        // or the server loop needs it.
        nPort = server->Start();
        ASSERT_GT(nPort, 0);
        thread = std::thread([this] { server->Run(); });
    }
    void TearDown() override
    {
        // The order matters: the clients' sockets are closed, Stop lets Run return, and the join
        // makes sure the server thread is finished before the dictionary it reads from is
        // finalized.
        for (int fd : open)
            ::close(fd);
        server->Stop();
        // The thread is not joinable when SetUp stopped before starting it, and joining it then
        // would throw.
        if (thread.joinable())
            thread.join();
        dict.FinalizeDictionary();
    }
    // A normal client's GET of the dictionary list, given at most a second.
    int DictsWithinASecond()
    {
        httplib::Client client("127.0.0.1", nPort);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(1, 0);
        auto res = client.Get("/api/dicts");
        // With no answer in time the result is 0, so comparing it with 200 covers both a missing
        // and a wrong answer. Each call makes a new client and so needs a new connection from the
        // server.
        return res ? res->status : 0;
    }
    // The connections are kept in the fixture's open list, which TearDown closes. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void OpenSilent(size_t n, const std::string& send)
    {
        for (size_t i = 0; i < n; ++i) {
            const int fd = Connect(nPort);
            ASSERT_GE(fd, 0);
            if (!send.empty()) {
                // MSG_NOSIGNAL turns a send to a closed connection into an error; without it
                // SIGPIPE would end the whole test process.
                ASSERT_EQ(::send(fd, send.data(), send.size(), MSG_NOSIGNAL), ssize_t(send.size()));
            }
            open.push_back(fd);
        }
    }

    qxtest::CTempDir dir;
    // Members are destroyed in reverse order, so the server goes before the api it points to, and
    // the api before the dictionary.
    Quillex::Dictionary dict;
    std::unique_ptr<CViewerApi> api;
    std::unique_ptr<CViewerServer> server;
    std::thread thread;
    int nPort = -1;
    std::vector<int> open;
};

TEST_F(ViewerHostileTest, RangePast64BitsIsRefusedAndTheServerStaysUp)
{
    for (const char* szRange : {"bytes=0-18446744073709551615", "bytes=99999999999999999999-"}) {
        httplib::Client client("127.0.0.1", nPort);
        auto res = client.Get("/api/dicts", {{"Range", szRange}});
        ASSERT_TRUE(res) << szRange;
        EXPECT_EQ(res->status, 416) << szRange;
        // A fresh client after each refused request shows that the server survived it.
        EXPECT_EQ(DictsWithinASecond(), 200) << szRange;
    }
}

TEST_F(ViewerHostileTest, TwoMillionHeaderLinesGet431AndMemoryStaysBounded)
{
    const size_t nBefore = ResidentBytes();
    const int fd = Connect(nPort);
    ASSERT_GE(fd, 0);
    std::atomic<size_t> nSent{0};
    // Sending has its own thread because send blocks once the server stops reading, and the answer
    // has to be read meanwhile.
    std::thread sender([&] {
        std::string lines = "GET /api/dicts HTTP/1.1\r\n";
        for (int i = 0; i < 1000; ++i)
            lines += "X-Filler: " + std::to_string(i) + "\r\n";
        for (size_t nLine = 0; nLine < 2000000; nLine += 1000) {
            const ssize_t n = ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            nSent += size_t(n);
            // Drops the first line and appends a header. The first pass removes the request line,
            // so later blocks hold headers only, and no blank line is ever sent to end the head.
            lines = lines.substr(lines.find("\r\n") + 2, std::string::npos) + "X-Filler: x\r\n";
        }
    });
    const std::string answer = ReadAll(fd, 3000);
    ::shutdown(fd, SHUT_RDWR);
    // The shutdown above wakes a sender still blocked in send. The descriptor is closed only after
    // the join, so its number cannot be reused while the thread still holds it.
    sender.join();
    ::close(fd);
    // rfind with position 0 can match only at the start, which makes this a test of the answer's
    // first bytes.
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 80);
    // All two million lines, at 13 bytes or more each, would come to at least 26,000,000 bytes,
    // above the 20,971,520 allowed here, so the server must have cut the sender off early.
    EXPECT_LT(nSent.load(), size_t(20) << 20);
    EXPECT_LT(ResidentBytes(), nBefore + (size_t(32) << 20));
    EXPECT_EQ(DictsWithinASecond(), 200);
}

TEST_F(ViewerHostileTest, SilentAndHalfSentConnectionsDoNotStarveAClient)
{
    // The half-sent head breaks off inside the X-A header, so the server cannot find its end and
    // has to go on waiting for it.
    const struct { const char* szName; size_t n; std::string send; } kCases[] = {
        {"silent", 300, ""},
        {"half-sent heads", 600, "GET /api/dicts HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: "},
    };
    for (const auto& c : kCases) {
        OpenSilent(c.n, c.send);
        EXPECT_EQ(DictsWithinASecond(), 200) << c.szName;
        EXPECT_EQ(DictsWithinASecond(), 200) << c.szName;
        for (int fd : open)
            ::close(fd);
        // Cleared because the descriptors are closed: TearDown would close the same numbers again,
        // and by then they might belong to something else.
        open.clear();
    }
}

TEST_F(ViewerHostileTest, SilentConnectionIsClosedSoonAndAnAnsweredOneIsKept)
{
    const int fdSilent = Connect(nPort);
    ASSERT_GE(fdSilent, 0);
    open.push_back(fdSilent);
    const int fdUsed = Connect(nPort);
    ASSERT_GE(fdUsed, 0);
    open.push_back(fdUsed);
    const std::string get = "GET /api/dicts HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(nPort) + "\r\n\r\n";
    ASSERT_EQ(::send(fdUsed, get.data(), get.size(), MSG_NOSIGNAL), ssize_t(get.size()));
    // The server keeps this connection open, so ReadAll ends after 500 ms of silence and not on a
    // close.
    EXPECT_EQ(ReadAll(fdUsed, 500).rfind("HTTP/1.1 200", 0), 0u);
    // Closed by the server after its first-byte timeout, long before the idle one.
    char c = 0;
    pollfd p{fdSilent, POLLIN, 0};
    // Poll reports a close as readable too, and the recv below tells the two apart: 0 bytes means
    // that the server closed the connection without sending anything.
    ASSERT_EQ(::poll(&p, 1, 4500), 1);
    EXPECT_EQ(::recv(fdSilent, &c, 1, 0), 0);
    // The answered connection is still open for its next request.
    ASSERT_EQ(::send(fdUsed, get.data(), get.size(), MSG_NOSIGNAL), ssize_t(get.size()));
    // The second request goes out after the wait for the silent connection, so the shorter
    // first-byte limit must not apply to a connection that has already been answered.
    EXPECT_EQ(ReadAll(fdUsed, 500).rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
