// DictServerTest.cpp -- the DICT server over books built here, spoken to
// through raw sockets: every command and its answer, the error codes,
// quoting, long lines, pipelining and many connections at once; and, where
// Debian's dict client is installed, the same server through that client.
#include "cli/CDictServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/CDictBackend.h"
#include "quillex/Dictionary.h"
#include "search/SearchTestBook.h"
#include "ShellOutput.h"
#include "support/Fixtures.h"

namespace {

using qxtest::SEARCH_SUBBOOK;

// Two subbooks with word indexes; FRUITS also has an end-word index.
std::vector<SEARCH_SUBBOOK> Subbooks()
{
    SEARCH_SUBBOOK a;
    a.dir = "FRUITS";
    a.entries = {"APPLE", "APRICOT", "BANANA"};
    // The numbers are positions in entries: {1} ties the full-width key to APRICOT. The keys are
    // full-width while the tests ask in plain ASCII, so a match also shows that the query was
    // converted.
    a.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＡＰＲＩＣＯＴ", {1}}, {u"ＢＡＮＡＮＡ", {2}}};
    a.endword = {{u"ＡＰＰＬＥ", {0}}, {u"ＢＡＮＡＮＡ", {2}}};
    SEARCH_SUBBOOK b;
    b.dir = "TREES";
    b.entries = {"APPLE", "ASH"};
    b.word = {{u"ＡＰＰＬＥ", {0}}, {u"ＡＳＨ", {1}}};
    return {a, b};
}

// A line-oriented client of the server.
class CClient
{
public:
    // A failed connection does not throw; it leaves fd at -1, which callers see through Ok(). The
    // banner is not read here, so the first Line() after construction returns it.
    explicit CClient(int nPort)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(nPort));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            // Keeps the destructor from closing the same number again, which by then could belong
            // to another thread's socket.
            fd = -1;
        }
        int nOn = 1;
        // Turns off the delay that gathers small writes, so each short command leaves at once
        // instead of waiting for an acknowledgement.
        if (fd >= 0)
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
    }
    ~CClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool Ok() const { return fd >= 0; }
    // Returns true once all of s has been handed to the socket. send may take just part of it, as
    // with a large batch, so the loop goes on from the first byte not yet taken.
    bool Send(const std::string& s)
    {
        size_t n = 0;
        while (n < s.size()) {
            // With MSG_NOSIGNAL, a connection closed by the server gives an error return here
            // instead of a SIGPIPE that would end the whole test program.
            ssize_t r = ::send(fd, s.data() + n, s.size() - n, MSG_NOSIGNAL);
            if (r <= 0)
                return false;
            n += size_t(r);
        }
        return true;
    }
    // One line without CR LF; "<eof>" when the server closed, "<timeout>".
    std::string Line()
    {
        for (;;) {
            // Looks in buf before reading the socket: one recv can bring several lines, and those
            // after the first wait in buf for later calls. Pipelined answers depend on this.
            size_t e = buf.find("\r\n");
            if (e != std::string::npos) {
                std::string line = buf.substr(0, e);
                buf.erase(0, e + 2);
                return line;
            }
            pollfd p{fd, POLLIN, 0};
            // The ten seconds apply to each wait for data, not to the whole line.
            if (::poll(&p, 1, 10000) <= 0)
                return "<timeout>";
            char c[4096];
            ssize_t n = ::recv(fd, c, sizeof c, 0);
            // Zero is an orderly close and a negative value an error; both are reported as
            // "<eof>".
            if (n <= 0)
                return "<eof>";
            buf.append(c, size_t(n));
        }
    }
    // One whole answer: status lines and their bodies, up to the final
    // status line (2xx, 4xx or 5xx), joined with LF.
    std::string Answer()
    {
        std::string out;
        for (;;) {
            std::string line = Line();
            out += line + "\n";
            // A '<' can only be one of Line's own markers here, since status lines start with a
            // digit; without this exit the loop would go on asking a dead connection.
            if (line.size() < 3 || line[0] == '<')
                return out;
            const std::string code = line.substr(0, 3);
            // 150 is left out because it announces definitions and has no body of its own. DEFINE
            // of one word runs 150 (read on), 151 (take the body up to "."), 250 (return); MATCH
            // runs 152 with its body, then 250.
            if (code[0] == '1' && code != "150") {
                // A text body follows, ended by ".".
                for (std::string l = Line(); l != "."; l = Line()) {
                    out += l + "\n";
                    // Blank lines occur inside bodies; for an empty string l[0] is the terminating
                    // NUL, so they pass as text. The test is for "<eof>" and "<timeout>", which
                    // would otherwise repeat without end because no "." can follow.
                    if (l[0] == '<')
                        return out;
                }
                out += ".\n";
                continue;
            }
            if (code[0] != '1')
                return out;
        }
    }
    // Reads exactly one answer, so earlier answers and the banner must have been read already, or
    // this returns one of those instead. A failed Send is not reported separately; it shows up as
    // a marker in the returned text.
    std::string Ask(const std::string& command)
    {
        Send(command + "\r\n");
        return Answer();
    }

private:
    int fd = -1;
    std::string buf;
};

// One dictionary, backend and running server serve the whole suite, because building the book and
// starting up is needed just once. Each test gets its own connection in SetUp, so connection state
// such as OPTION MIME does not reach the next test. The shared members are static because the
// suite-wide functions are static and run outside any test object.
class DictServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        pDir = new qxtest::CTempDir();
        ASSERT_EQ(qxtest::WriteSearchBook(pDir->Path() / "books" / "BOOK", Subbooks()).size(), 2u);
        pDict = new Quillex::Dictionary();
        pDict->InitializeDictionary();
        std::filesystem::create_directories(pDir->Path() / "data");
        pDict->SetDataPath((pDir->Path() / "data").u16string());
        pDict->SetDictionaryPath((pDir->Path() / "books").u16string());
        // The two is the number of subbooks in the book. Both paths have to be set before this
        // call, which looks for the books under them.
        ASSERT_EQ(pDict->SelectGroup(u"TAVOLET.grp", true), 2);
        pBackend = new CDictBackend(pDict);
        DICT_SERVER_OPTIONS opt;
        // Port 0 lets the system pick a free port, so parallel test runs do not collide; Start
        // returns the port it got.
        opt.nPort = 0;
        // Room for the 50 clients of the many-connections test plus the connection SetUp opens.
        opt.nMaxConnections = 80;
        pServer = new CDictServer(pBackend, opt);
        nPort = pServer->Start();
        ASSERT_GT(nPort, 0) << pServer->Error();
        // Run occupies its thread until Stop, hence a thread of its own. Start has returned by
        // now, so nPort is fixed before any client uses it.
        pThread = new std::thread([] { pServer->Run(); });
    }
    static void TearDownTestSuite()
    {
        // The order matters: Stop lets Run return, and join waits for it before the server is
        // deleted. Then each object goes before the one it was built on: server, backend,
        // dictionary, and last the directory with the files.
        pServer->Stop();
        pThread->join();
        delete pThread;
        delete pServer;
        delete pBackend;
        pDict->FinalizeDictionary();
        delete pDict;
        delete pDir;
    }
    void SetUp() override
    {
        client = std::make_unique<CClient>(nPort);
        ASSERT_TRUE(client->Ok());
        // Taken off the stream here so that the first Ask in a test gets the answer to its own
        // command.
        banner = client->Line();
    }

    static qxtest::CTempDir* pDir;
    static Quillex::Dictionary* pDict;
    static CDictBackend* pBackend;
    static CDictServer* pServer;
    static std::thread* pThread;
    static int nPort;
    std::unique_ptr<CClient> client;
    std::string banner;
};

qxtest::CTempDir* DictServerTest::pDir = nullptr;
Quillex::Dictionary* DictServerTest::pDict = nullptr;
CDictBackend* DictServerTest::pBackend = nullptr;
CDictServer* DictServerTest::pServer = nullptr;
std::thread* DictServerTest::pThread = nullptr;
int DictServerTest::nPort = 0;

// rfind with position 0 can match at the start and nowhere else, so a long answer is not searched
// through.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The books hold their ASCII as full-width JIS characters, and the engine
// gives them back so: "{APPLE TEXT}" in an expected answer stands for the
// full-width form of APPLE TEXT.
std::string Wide(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        // Drops the braces and converts what lies between them; text outside, such as database
        // names and status lines, stays ASCII.
        for (++i; i < s.size() && s[i] != '}'; ++i) {
            const char c = s[i];
            // Full-width forms keep the ASCII order from '!' at U+FF01, so 'A' (0x41) becomes
            // 0xFF00 + 0x21 = U+FF21. The space does not fit that rule and has its own character,
            // U+3000.
            const char32_t w = c == ' ' ? U'\u3000' : char32_t(0xFF00 + (c - 0x20));
            // Each of these characters lies between U+0800 and U+FFFF and so takes three UTF-8
            // bytes: U+FF21 becomes EF BC A1.
            out += char(0xE0 | (w >> 12));
            out += char(0x80 | ((w >> 6) & 0x3F));
            out += char(0x80 | (w & 0x3F));
        }
    }
    return out;
}

// Checks just the shape of the greeting: the code, the capability in angle brackets and a message
// id with '@' that closes the line. The id's own text is not compared.
TEST_F(DictServerTest, BannerNamesCapabilitiesAndMessageId)
{
    EXPECT_TRUE(StartsWith(banner, "220 ")) << banner;
    EXPECT_NE(banner.find("<mime>"), std::string::npos) << banner;
    EXPECT_NE(banner.find('@'), std::string::npos) << banner;
    EXPECT_EQ(banner.back(), '>');
}

// All rows run on one connection, so they also show that an error answer leaves it usable for the
// next command. The whole answer is compared, body and final status included, which means that a
// change in wording, order or count fails here.
TEST_F(DictServerTest, CommandsAndTheirAnswers)
{
    struct Case
    {
        const char* szName;
        const char* szCommand;
        const char* szAnswer;   // the whole answer, lines joined with LF
    };
    const Case kCases[] = {
        {"show databases", "SHOW DB", "110 2 databases present\nFRUITS \"FRUITS\"\nTREES \"TREES\"\n.\n250 ok\n"},
        {"show databases, long form", "show databases",
         "110 2 databases present\nFRUITS \"FRUITS\"\nTREES \"TREES\"\n.\n250 ok\n"},
        {"show strategies", "SHOW STRAT",
         "111 13 strategies available\nexact \"Match headwords exactly\"\nprefix \"Match prefixes\"\n"
         "nprefix \"Match prefixes (skip, count)\"\n"
         "substring \"Match substring occurring anywhere in a headword\"\nsuffix \"Match suffixes\"\n"
         "re \"POSIX 1003.2 (modern) regular expressions\"\nregexp \"Old (basic) regular expressions\"\n"
         "soundex \"Match using SOUNDEX algorithm\"\nlev \"Match headwords within Levenshtein distance one\"\n"
         "word \"Match separate words within headwords\"\nfirst \"Match the first word within headwords\"\n"
         "last \"Match the last word within headwords\"\n"
         "fulltext \"Match text anywhere in an entry (full-text search)\"\n.\n250 ok\n"},
        {"match prefix", "MATCH FRUITS prefix AP", "152 2 matches found\nFRUITS \"{APPLE}\"\nFRUITS \"{APRICOT}\"\n.\n250 ok\n"},
        {"match default strategy", "MATCH FRUITS . AP",
         "152 2 matches found\nFRUITS \"{APPLE}\"\nFRUITS \"{APRICOT}\"\n.\n250 ok\n"},
        {"match exact, any case of the name", "match fruits EXACT apple", "152 1 match found\nFRUITS \"{APPLE}\"\n.\n250 ok\n"},
        {"match suffix", "MATCH FRUITS suffix NANA", "152 1 match found\nFRUITS \"{BANANA}\"\n.\n250 ok\n"},
        {"match in all databases", "MATCH * prefix A",
         "152 4 matches found\nFRUITS \"{APPLE}\"\nFRUITS \"{APRICOT}\"\nTREES \"{APPLE}\"\nTREES \"{ASH}\"\n.\n250 ok\n"},
        {"match first database with a match", "MATCH ! prefix AS", "152 1 match found\nTREES \"{ASH}\"\n.\n250 ok\n"},
        {"match full text, a scan of the text", "MATCH TREES fulltext SH", "152 1 match found\nTREES \"{ASH}\"\n.\n250 ok\n"},
        {"match nothing", "MATCH * prefix ZZZ", "552 no match\n"},
        // A book without an end-word index: the glob over its headwords stands in.
        {"a dictionary without the search", "MATCH TREES suffix ASH", "152 1 match found\nTREES \"{ASH}\"\n.\n250 ok\n"},
        {"a dictionary without the search, nothing", "MATCH TREES suffix PPL", "552 no match\n"},
        // Books' headwords through the pattern strategies.
        {"match regular expression in books", "MATCH * re ^A.*E$",
         "152 2 matches found\nFRUITS \"{APPLE}\"\nTREES \"{APPLE}\"\n.\n250 ok\n"},
        {"match substring in a book", "MATCH FRUITS substring RIC", "152 1 match found\nFRUITS \"{APRICOT}\"\n.\n250 ok\n"},
        // A regular expression that does not compile is a bad parameter,
        // not "no match".
        {"an unbalanced group in re", "MATCH * re \"(A\"",
         "501 syntax error, illegal parameters (invalid regular expression)\n"},
        {"an unbalanced bracket in re", "MATCH FRUITS re [A",
         "501 syntax error, illegal parameters (invalid regular expression)\n"},
        {"an unbalanced group in regexp", "MATCH * regexp \"\\\\(A\"",
         "501 syntax error, illegal parameters (invalid regular expression)\n"},
        {"a group in regexp is text", "MATCH * regexp (A", "552 no match\n"},
        {"match one edit away in a book", "MATCH TREES lev ASK", "152 1 match found\nTREES \"{ASH}\"\n.\n250 ok\n"},
        {"define", "DEFINE TREES ASH",
         "150 1 definition retrieved\n151 \"{ASH}\" TREES \"TREES\"\n## {ASH}\n\n{ASH TEXT}\n.\n250 ok\n"},
        {"define in all databases", "DEFINE * apple",
         "150 2 definitions retrieved\n151 \"{APPLE}\" FRUITS \"FRUITS\"\n## {APPLE}\n\n{APPLE TEXT}\n.\n"
         "151 \"{APPLE}\" TREES \"TREES\"\n## {APPLE}\n\n{APPLE TEXT}\n.\n250 ok\n"},
        {"define in the first database with it", "DEFINE ! APPLE",
         "150 1 definition retrieved\n151 \"{APPLE}\" FRUITS \"FRUITS\"\n## {APPLE}\n\n{APPLE TEXT}\n.\n250 ok\n"},
        {"define, quoted word", "DEFINE \"TREES\" 'ASH'",
         "150 1 definition retrieved\n151 \"{ASH}\" TREES \"TREES\"\n## {ASH}\n\n{ASH TEXT}\n.\n250 ok\n"},
        {"define nothing", "DEFINE * PEAR", "552 no match\n"},
        {"unknown database", "DEFINE NOPE APPLE", "550 invalid database, use \"SHOW DB\" for list of databases\n"},
        {"unknown database in match", "MATCH NOPE prefix A",
         "550 invalid database, use \"SHOW DB\" for list of databases\n"},
        {"unknown strategy", "MATCH * fuzzy A", "551 invalid strategy, use \"SHOW STRAT\" for a list of strategies\n"},
        {"unknown info database", "SHOW INFO NOPE", "550 invalid database, use \"SHOW DB\" for list of databases\n"},
        {"unknown command", "FROBNICATE", "500 syntax error, command not recognized\n"},
        {"blank line", "", "500 syntax error, command not recognized\n"},
        {"define with too few words", "DEFINE APPLE", "501 syntax error, illegal parameters\n"},
        {"match with too many words", "MATCH * prefix a b", "501 syntax error, illegal parameters\n"},
        {"unterminated quote", "DEFINE * \"APPLE", "501 syntax error, illegal parameters\n"},
        {"show what", "SHOW COLOURS", "501 syntax error, illegal parameters\n"},
        {"client", "CLIENT dict 1.13.0", "250 ok\n"},
        {"authentication", "AUTH user secret", "502 command not implemented\n"},
        {"an option of no kind", "OPTION COLOUR", "503 command parameter not implemented\n"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(client->Ask(c.szCommand), Wide(c.szAnswer)) << c.szName;
    // A NUL in a command is a bad parameter, not an empty word that matches
    // every headword.
    for (const std::string command : {std::string("MATCH * prefix \"\0A\"", 19), std::string("MATCH * prefix \0", 16)})
        EXPECT_EQ(client->Ask(command), "501 syntax error, illegal parameters\n") << command.size();
}

TEST_F(DictServerTest, InformationServerStatusAndHelp)
{
    // Only the start and end of this answer are fixed; what the book reports about itself in
    // between is not compared.
    std::string info = client->Ask("SHOW INFO FRUITS");
    EXPECT_TRUE(StartsWith(info, "112 database information follows\nFRUITS: FRUITS\n")) << info;
    const std::string end = "\n.\n250 ok\n";
    // The size check comes first because a shorter answer would make the subtraction wrap round to
    // a huge position, and compare would throw.
    EXPECT_TRUE(info.size() > end.size() && info.compare(info.size() - end.size(), end.size(), end) == 0) << info;
    std::string server = client->Ask("SHOW SERVER");
    EXPECT_TRUE(StartsWith(server, "114 server information follows\nquillex ")) << server;
    EXPECT_NE(server.find("2 databases"), std::string::npos) << server;
    EXPECT_TRUE(StartsWith(client->Ask("STATUS"), "210 status")) << "status";
    std::string help = client->Ask("HELP");
    EXPECT_TRUE(StartsWith(help, "113 help text follows\n")) << help;
    EXPECT_NE(help.find("DEFINE database word"), std::string::npos) << help;
}

TEST_F(DictServerTest, MimeHeadersBeforeEveryBody)
{
    // The option holds for the rest of this connection, so the next command sees it.
    EXPECT_EQ(client->Ask("OPTION MIME"), "250 ok - using MIME headers\n");
    // The headers and the blank line that ends them stand between the 151 line and the text. The
    // 150 and 250 lines carry none.
    EXPECT_EQ(client->Ask("DEFINE TREES ASH"),
              Wide("150 1 definition retrieved\n151 \"{ASH}\" TREES \"TREES\"\n"
              "Content-type: text/plain; charset=utf-8\nContent-transfer-encoding: 8bit\n\n"
              "## {ASH}\n\n{ASH TEXT}\n.\n250 ok\n"));
}

TEST_F(DictServerTest, QuitClosesTheConnection)
{
    EXPECT_EQ(client->Ask("QUIT"), "221 bye\n");
    // "<eof>" and not "<timeout>": the server itself must close after its farewell, as this client
    // keeps its end open.
    EXPECT_EQ(client->Line(), "<eof>");
}

TEST_F(DictServerTest, LongLinesAreRefusedAndTheConnectionStaysUsable)
{
    // 9 characters of command and 2000 of word. The one-line reply also shows that the excess is
    // discarded rather than read as further commands.
    EXPECT_EQ(client->Ask("DEFINE * " + std::string(2000, 'A')), "500 line too long\n");
    // Exactly at the limit (1022 characters and CR LF) is still a command.
    std::string atLimit = "DEFINE * " + std::string(1022 - 9, 'B');
    // 9 + 1013 = 1022 characters. "no match" is the good result here, as it means the line was
    // parsed and looked up.
    EXPECT_EQ(client->Ask(atLimit), "552 no match\n");
    // One character more, 1023, crosses the limit.
    EXPECT_EQ(client->Ask(atLimit + "B"), "500 line too long\n");
    // A long line sent in pieces is still one long line.
    client->Send(std::string(700, 'x'));
    // 1400 characters have now gone out without a line end, past the limit though neither piece
    // is.
    client->Send(std::string(700, 'x'));
    // Ask("") sends just CR LF, which ends the long line and should bring one refusal for all of
    // it.
    EXPECT_EQ(client->Ask(""), "500 line too long\n");
    // A second refusal for the pieces above would be read here in place of the 150.
    EXPECT_EQ(client->Ask("DEFINE TREES ASH").substr(0, 4), "150 ");
}

TEST_F(DictServerTest, PipelinedCommandsAreAnsweredInOrder)
{
    const char* kWords[] = {"APPLE", "ASH", "PEAR", "BANANA"};
    std::string batch;
    for (int i = 0; i < 100; ++i)
        batch += std::string("MATCH * exact ") + kWords[i % 4] + "\r\n";
    // All 100 commands go out before any answer is read. If sending fails the test stops here,
    // because the reads below would each wait for answers that cannot come.
    ASSERT_TRUE(client->Send(batch));
    for (int i = 0; i < 100; ++i) {
        std::string a = client->Answer();
        // The answers carry no command number, so position alone ties them together: answer 5 has
        // 5 % 4 = 1 and must be the one for ASH. A lost or swapped answer puts the following ones
        // out of step.
        switch (i % 4) {
        case 0: EXPECT_EQ(a, Wide("152 2 matches found\nFRUITS \"{APPLE}\"\nTREES \"{APPLE}\"\n.\n250 ok\n")) << i; break;
        case 1: EXPECT_EQ(a, Wide("152 1 match found\nTREES \"{ASH}\"\n.\n250 ok\n")) << i; break;
        case 2: EXPECT_EQ(a, "552 no match\n") << i; break;
        default: EXPECT_EQ(a, Wide("152 1 match found\nFRUITS \"{BANANA}\"\n.\n250 ok\n")) << i; break;
        }
    }
}

TEST_F(DictServerTest, ManyConnectionsAtOnceGetTheirOwnAnswers)
{
    constexpr int kClients = 50;
    constexpr int kLookups = 100;
    std::atomic<int> nWrong{0};
    std::atomic<int> nDone{0};
    std::vector<std::thread> threads;
    // The threads count results in atomics and leave the checks to the main thread after the join.
    // nPort is static, so the lambda uses it without capturing it.
    for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([t, &nWrong, &nDone] {
            CClient c(nPort);
            // Also reads the banner off the stream. A client that fails here counts as one wrong
            // and does none of its lookups, so nDone ends 100 short.
            if (!c.Ok() || c.Line().rfind("220 ", 0) != 0) {
                ++nWrong;
                return;
            }
            for (int i = 0; i < kLookups; ++i) {
                // Neighbouring clients ask for different words at the same step (client 0 starts
                // with ASH, client 1 with BANANA), so an answer sent to the wrong connection does
                // not pass as the right one.
                const bool bTree = (t + i) % 2 == 0;
                std::string a = c.Ask(bTree ? "DEFINE TREES ASH" : "DEFINE FRUITS BANANA");
                const std::string want = Wide(
                    bTree ? "150 1 definition retrieved\n151 \"{ASH}\" TREES \"TREES\"\n## {ASH}\n\n{ASH TEXT}\n.\n250 ok\n"
                          : "150 1 definition retrieved\n151 \"{BANANA}\" FRUITS \"FRUITS\"\n## {BANANA}\n\n{BANANA "
                            "TEXT}\n.\n250 ok\n");
                if (a != want)
                    ++nWrong;
                else
                    ++nDone;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(nWrong.load(), 0);
    // 50 * 100 = 5000 correct answers.
    EXPECT_EQ(nDone.load(), kClients * kLookups);
}

TEST_F(DictServerTest, IdleConnectionsAreClosed)
{
    DICT_SERVER_OPTIONS opt;
    opt.nPort = 0;
    // Well under the ten seconds Line() waits, so the close is seen as "<eof>" before the client
    // gives up with "<timeout>".
    opt.nIdleSeconds = 1;
    // A second server over the suite's backend, with its own port and limits; the shared one keeps
    // running beside it.
    CDictServer idle(pBackend, opt);
    const int nIdlePort = idle.Start();
    ASSERT_GT(nIdlePort, 0) << idle.Error();
    std::thread run([&idle] { idle.Run(); });
    CClient c(nIdlePort);
    EXPECT_EQ(c.Line().substr(0, 4), "220 ");
    EXPECT_EQ(c.Line(), "<eof>");
    // Stop and join must come before the end of the scope, since the thread uses idle by reference
    // and a std::thread destroyed while joinable ends the program.
    idle.Stop();
    run.join();
}

TEST_F(DictServerTest, ConnectionsPastTheLimitAreTurnedAway)
{
    DICT_SERVER_OPTIONS opt;
    opt.nPort = 0;
    // With a single place, the second client is already one too many.
    opt.nMaxConnections = 1;
    CDictServer small(pBackend, opt);
    const int nSmallPort = small.Start();
    ASSERT_GT(nSmallPort, 0) << small.Error();
    std::thread run([&small] { small.Run(); });
    CClient first(nSmallPort);
    EXPECT_EQ(first.Line().substr(0, 4), "220 ");
    // A client that has sent a command keeps its place.
    EXPECT_EQ(first.Ask("SHOW DB").substr(0, 4), "110 ");
    CClient second(nSmallPort);
    // The connection itself succeeds; the refusal comes as a status line where the banner would
    // be, and then the server closes.
    EXPECT_EQ(second.Line(), "420 server temporarily unavailable");
    EXPECT_EQ(second.Line(), "<eof>");
    // Turning the second client away must not disturb the first.
    EXPECT_EQ(first.Ask("SHOW DB").substr(0, 4), "110 ");
    small.Stop();
    run.join();
}

// Connections that never send a command: they give way to a new client when
// the server or their address is full, and are closed after the short
// first-command time, not the idle time.
TEST_F(DictServerTest, SilentConnectionsDoNotLockClientsOut)
{
    DICT_SERVER_OPTIONS opt;
    opt.nPort = 0;
    opt.nFirstCommandSeconds = 1;
    CDictServer server(pBackend, opt);
    const int nServerPort = server.Start();
    ASSERT_GT(nServerPort, 0) << server.Error();
    std::thread run([&server] { server.Run(); });
    // Holds the clients so that their sockets stay open through the test; a client destroyed in
    // the loop would free its place.
    std::vector<std::unique_ptr<CClient>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<CClient>(nServerPort));
        // Tests the TCP connection alone. The banner is left unread, to be collected from the last
        // client further down.
        ASSERT_TRUE(silent.back()->Ok());
    }
    for (int i = 0; i < 3; ++i) {
        // Each one is destroyed at the end of its round, so the three are served one after
        // another, not side by side.
        CClient normal(nServerPort);
        EXPECT_EQ(normal.Line().substr(0, 4), "220 ") << i;
        EXPECT_EQ(normal.Ask("SHOW DB").substr(0, 4), "110 ") << i;
    }
    if (std::filesystem::exists("/usr/bin/dict")) {
        const std::string dbs =
            qxtest::ShellOutput("/usr/bin/dict -h 127.0.0.1 -p " + std::to_string(nServerPort) + " -D 2>&1");
        EXPECT_NE(dbs.find("FRUITS"), std::string::npos) << dbs;
    }
    // The last silent one sees its banner and then the end, after a second.
    EXPECT_EQ(silent.back()->Line().substr(0, 4), "220 ");
    // This client has sent nothing, so the end comes from the server's one-second limit. Data
    // queued before a close is still delivered first, which is why the banner could be read above
    // even if the time had already run out.
    EXPECT_EQ(silent.back()->Line(), "<eof>");
    server.Stop();
    run.join();
}

TEST_F(DictServerTest, AnAddressThatIsNotOursIsRefused)
{
    DICT_SERVER_OPTIONS opt;
    opt.nPort = 0;
    opt.szListen = "not-an-address";
    CDictServer bad(pBackend, opt);
    // Start reports failure by -1 and leaves the reason in Error(). Run is not called, so there is
    // no thread to stop.
    EXPECT_EQ(bad.Start(), -1);
    EXPECT_FALSE(bad.Error().empty());
}

TEST_F(DictServerTest, DebianDictClient)
{
    if (!std::filesystem::exists("/usr/bin/dict"))
        GTEST_SKIP() << "the dict client is not installed (Debian package dict)";
    // The trailing space lets options be appended directly. The port is the suite's, so this
    // client talks to the same server as the raw sockets.
    const std::string base = "/usr/bin/dict -h 127.0.0.1 -p " + std::to_string(nPort) + " ";
    std::string dbs = qxtest::ShellOutput(base + "-D 2>&1");
    EXPECT_NE(dbs.find("FRUITS"), std::string::npos) << dbs;
    EXPECT_NE(dbs.find("TREES"), std::string::npos) << dbs;
    std::string strats = qxtest::ShellOutput(base + "-S 2>&1");
    // Looks for a few names anywhere in the output, since the client lays out the list in its own
    // way.
    for (const char* s : {"exact", "prefix", "suffix", "substring", "word"})
        EXPECT_NE(strats.find(s), std::string::npos) << strats;
    std::string matches = qxtest::ShellOutput(base + "-d FRUITS -m -s prefix AP 2>&1");
    EXPECT_NE(matches.find(Wide("{APPLE}")), std::string::npos) << matches;
    EXPECT_NE(matches.find(Wide("{APRICOT}")), std::string::npos) << matches;
    // The quotes keep the shell from expanding * into file names. 2>&1 brings the client's error
    // messages into the text shown on a failure.
    std::string defs = qxtest::ShellOutput(base + "-d '*' APPLE 2>&1");
    EXPECT_NE(defs.find("2 definitions found"), std::string::npos) << defs;
    EXPECT_NE(defs.find("From FRUITS [FRUITS]"), std::string::npos) << defs;
    EXPECT_NE(defs.find("From TREES [TREES]"), std::string::npos) << defs;
    std::string server = qxtest::ShellOutput(base + "-I 2>&1");
    EXPECT_NE(server.find("quillex"), std::string::npos) << server;
}

}  // namespace
