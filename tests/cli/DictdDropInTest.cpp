// DictdDropInTest.cpp -- `quillex dictd` beside Debian's dictd, both serving
// the databases Debian installs under /usr/share/dictd, asked the same
// questions with Debian's dict client: the bodies of a sample of every
// database's headwords, the matches of every strategy both offer on a table
// of queries, and a dictd.conf with three databases and an access section
// (an allowed client is served, a denied one gets 530 from both). Skipped
// with a message when dictd, dict or the databases are not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "DictdProcess.h"
#include "ShellOutput.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;
using qxtest::ShellQuote;

const fs::path kDictdDir = "/usr/share/dictd";
// Each name is both the stem of the files in kDictdDir and the name used in queries with -d. SetUp
// keeps the installed ones in this order.
const char* const kDatabases[] = {"gcide", "wn", "jargon", "foldoc", "vera", "freedict-fra-eng", "freedict-eng-deu"};

// A free TCP port of 127.0.0.1 (bound and let go).
int FreePort()
{
    // Returns 0 when bind or getsockname fails, which the tests catch with ASSERT_GT on the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and the kernel picks a free port, which getsockname then reads
    // back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int nPort = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        nPort = ntohs(a.sin_port);
    ::close(fd);
    return nPort;
}

// The first line a server at 127.0.0.1:nPort sends to a client whose
// address is szFrom; empty when it cannot connect.
std::string FirstLineFrom(const char* szFrom, int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, szFrom, &from.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(uint16_t(nPort));
    std::string line;
    // The source port stays 0, so the kernel chooses it and only the address is fixed.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        char c = 0;
        // Reads byte by byte up to the newline, 512 characters or the end of the connection. The
        // newline is left out, but a carriage return before it stays in the line.
        while (line.size() < 512 && ::recv(fd, &c, 1, 0) == 1 && c != '\n')
            line += c;
    }
    ::close(fd);
    return line;
}

// Debian's dictd on a free port with the given database and access
// sections, ended when the object goes.
class CDebianDictd
{
public:
    // Writes dictd.conf with its own global section followed by the given sections, starts dictd
    // as a child process and waits until it answers.
    CDebianDictd(const fs::path& folder, const std::string& sections)
    {
        // dictd gives up root for its own user, which must write its log.
        fs::create_directories(folder);
        // Mode 1777, as on /tmp: any user may create files here, but not remove those of others.
        fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
        m_nPort = FreePort();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the fork. dictd therefore reads it complete.
        std::ofstream(folder / "dictd.conf") << "global {\n  listen_to 127.0.0.1\n  port " << m_nPort
                                             << "\n  pid_file " << (folder / "dictd.pid").string() << "\n}\n"
                                             << sections;
        // In the parent m_pid is the server itself, because "nodetach" keeps dictd in the
        // foreground; the destructor relies on that to signal and reap it. If exec fails, _exit
        // ends the child without running the test program's exit handlers or flushing its copied
        // buffers.
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open("/dev/null", O_WRONLY);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl("/usr/sbin/dictd", "dictd", "-d", "nodetach", "-c", (folder / "dictd.conf").c_str(), "-L",
                    (folder / "dictd.log").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Tries up to 200 times with 50 ms between, about 10 seconds of waiting. Any first line
        // counts as an answer, a refusal too.
        for (int i = 0; i < 200 && FirstLineFrom("127.0.0.1", m_nPort).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Waits for the child after SIGTERM, so no zombie is left and the server is gone before the
    // fixture's scratch folder is.
    ~CDebianDictd()
    {
        // m_pid is -1 when fork failed, and kill(-1, ...) would signal every process this user may
        // signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    int Port() const { return m_nPort; }

private:
    pid_t m_pid = -1;
    int m_nPort = 0;
};

std::string DatabaseSection(const std::string& db)
{
    const fs::path index = kDictdDir / (db + ".index");
    // The compressed data file is preferred and the plain .dict is the fallback. Its existence is
    // not checked here; SetUp looks only for the .index file.
    fs::path data = kDictdDir / (db + ".dict.dz");
    if (!fs::exists(data))
        data = kDictdDir / (db + ".dict");
    return "database " + db + " {\n  data \"" + data.string() + "\"\n  index \"" + index.string() + "\"\n}\n";
}

// The tests work on whichever databases are installed. A skip in SetUp keeps the test body from
// running, so the bodies may rely on m_dbs not being empty.
class DictdDropInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the first missing program ends it.
        for (const char* p : {"/usr/sbin/dictd", "/usr/bin/dict"})
            if (!fs::exists(p))
                GTEST_SKIP() << p << " is not installed (Debian packages dictd and dict)";
        for (const char* db : kDatabases)
            if (fs::exists(kDictdDir / (std::string(db) + ".index")))
                m_dbs.push_back(db);
        if (m_dbs.empty())
            GTEST_SKIP() << "no dictd database installed under " << kDictdDir;
    }
    // args goes into a shell command line as it is, so callers must quote words with ShellQuote.
    // Standard error is merged in, which makes the client's error messages part of what is
    // compared.
    std::string Dict(int nPort, const std::string& args)
    {
        return qxtest::ShellOutput("/usr/bin/dict -h 127.0.0.1 -p " + std::to_string(nPort) + " " + args + " 2>&1");
    }
    // Lists the databases in m_dbs order, the same order in which the tests pass them to quillex
    // with --dict.
    std::string AllSections() const
    {
        std::string s = "access {\n  allow *\n}\n";
        for (const std::string& db : m_dbs)
            s += DatabaseSection(db);
        return s;
    }
    std::vector<std::string> m_dbs;
    // A fixture member, so it outlives the servers, which are local to the test bodies.
    qxtest::CTempDir scratch;
};

// Every 1500th headword of each database (at least 20 of each), without
// the special entries and the words the client would read as options.
std::vector<std::string> SampleHeadwords(const std::string& db)
{
    std::ifstream in(kDictdDir / (db + ".index"), std::ios::binary);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        // The headword is the first tab-separated field; without a tab the whole line is taken.
        const std::string w = line.substr(0, line.find('\t'));
        // The "00" test drops every headword beginning so, not just the special entries. Words
        // with an apostrophe are left out too.
        if (!w.empty() && w[0] != '-' && w.rfind("00", 0) != 0 && w.find('\'') == std::string::npos)
            all.push_back(w);
    }
    std::vector<std::string> out;
    // 100000 headwords give min(1500, 5000), a step of 1500 and 67 words; 3000 give a step of 150
    // and 20 words. Below 20 headwords the division yields 0, the step is raised to 1 and all of
    // them are taken.
    const size_t nStep = std::max<size_t>(1, std::min<size_t>(1500, all.size() / 20));
    for (size_t i = nStep / 2; i < all.size(); i += nStep)
        out.push_back(all[i]);
    return out;
}

// The same client puts the same question to both servers, so the replies must agree to the byte,
// including the count and the database heading.
TEST_F(DictdDropInTest, DefinitionsEqualDebiansDictd)
{
    CDebianDictd debian(scratch.Path() / "debian", AllSections());
    ASSERT_GT(debian.Port(), 0);
    // quillex gets the index files directly here, without a dictd.conf.
    std::vector<std::string> args = {"--data", (scratch.Path() / "data").string()};
    for (const std::string& db : m_dbs)
        args.insert(args.end(), {"--dict", (kDictdDir / (db + ".index")).string()});
    qxtest::CDictdProcess quillex(args, scratch.Path());
    ASSERT_GT(quillex.Port(), 0) << quillex.Output();
    for (const std::string& db : m_dbs) {
        size_t nAsked = 0;
        for (const std::string& word : SampleHeadwords(db)) {
            const std::string q = "-d " + db + " " + ShellQuote(word);
            const std::string expected = Dict(debian.Port(), q);
            // Checks the reference first: both a hit and "No definitions found" contain "found",
            // while a failed connection does not, and comparing against that would prove nothing.
            ASSERT_NE(expected.find("found"), std::string::npos) << db << " " << word << ": " << expected;
            EXPECT_EQ(Dict(quillex.Port(), q), expected) << db << " " << word;
            ++nAsked;
        }
        // An empty sample would otherwise pass without a single question asked.
        EXPECT_GT(nAsked, 0u) << db;
    }
}

TEST_F(DictdDropInTest, MatchesEqualDebiansDictd)
{
    CDebianDictd debian(scratch.Path() / "debian", AllSections());
    ASSERT_GT(debian.Port(), 0);
    std::vector<std::string> args = {"--data", (scratch.Path() / "data").string()};
    for (const std::string& db : m_dbs)
        args.insert(args.end(), {"--dict", (kDictdDir / (db + ".index")).string()});
    qxtest::CDictdProcess quillex(args, scratch.Path());
    ASSERT_GT(quillex.Port(), 0) << quillex.Output();
    struct Case { const char* szDb; const char* szStrategy; const char* szQuery; };
    // Every name in kDatabases has at least one row, so something is compared whichever of them is
    // installed. "\xC3\xA9ta" is "éta" in UTF-8. Patterns such as "^dab.*k$" and queries with a
    // blank depend on ShellQuote below.
    const Case kCases[] = {
        {"gcide", "exact", "Dabchick"},         {"gcide", "prefix", "dabc"},
        {"wn", "nprefix", "3#4#folk"},          {"wn", "nprefix", "folk"},
        {"wn", "substring", "lklor"},           {"gcide", "substring", "Dab-ch"},
        {"wn", "suffix", "lklore"},             {"gcide", "suffix", "chick"},
        {"freedict-eng-deu", "suffix", "house"}, {"gcide", "re", "^dab.hick$"},
        {"vera", "re", "^AB.$"},                {"gcide", "regexp", "^dab.*k$"},
        {"gcide", "soundex", "dabchick"},       {"jargon", "soundex", "hacker"},
        {"freedict-fra-eng", "soundex", "maison"}, {"jargon", "lev", "hackr"},
        {"wn", "lev", "folks"},                 {"wn", "lev", "folk"},
        {"gcide", "lev", "dabchik"},            {"vera", "lev", "abc"},
        {"freedict-fra-eng", "lev", "abc"},     {"freedict-eng-deu", "lev", "hous"},
        {"wn", "word", "music"},                {"wn", "word", "tone"},
        {"wn", "word", "hood"},                 {"freedict-fra-eng", "word", "eau"},
        {"wn", "first", "folk"},                {"jargon", "first", "hack"},
        {"wn", "last", "music"},                {"gcide", "last", "hen"},
        {"freedict-eng-deu", "prefix", "a ro"}, {"freedict-fra-eng", "prefix", "\xC3\xA9ta"},
        {"foldoc", "substring", "unix"},        {"jargon", "exact", "HACKER"},
    };
    for (const Case& c : kCases) {
        if (std::find(m_dbs.begin(), m_dbs.end(), c.szDb) == m_dbs.end())
            continue;
        const std::string q =
            std::string("-m -d ") + c.szDb + " -s " + c.szStrategy + " " + ShellQuote(c.szQuery);
        std::string expected = Dict(debian.Port(), q), got = Dict(quillex.Port(), q);
        const std::string name = std::string(c.szDb) + " " + c.szStrategy + " " + c.szQuery;
        // The client prints matches after the database name and a colon, so a reference reply
        // without a colon stops the test instead of being compared.
        ASSERT_NE(expected.find(':'), std::string::npos) << name << ": " << expected;
        // dictd lists the words one edit away in the order it makes the
        // edits; the words themselves are compared.
        if (std::string(c.szStrategy) == "lev") {
            // Splitting at whitespace removes order and line breaks from the comparison. A
            // headword with blanks falls into pieces, on both sides alike, and the multiset still
            // notices a word listed twice.
            std::istringstream a(expected), b(got);
            std::multiset<std::string> wa, wb;
            for (std::string w; a >> w;)
                wa.insert(w);
            for (std::string w; b >> w;)
                wb.insert(w);
            EXPECT_EQ(wb, wa) << name << "\n" << got;
        } else {
            EXPECT_EQ(got, expected) << name;
        }
    }
}

// One set of sections configures both servers, then each is asked from an allowed and a denied
// address.
TEST_F(DictdDropInTest, AccessSectionAllowsAndDenies)
{
    std::vector<std::string> three;
    for (const std::string& db : m_dbs)
        if (three.size() < 3)
            three.push_back(db);
    std::string sections = "access {\n  allow 127.0.0.1\n  deny *\n}\n";
    for (const std::string& db : three)
        sections += DatabaseSection(db);
    CDebianDictd debian(scratch.Path() / "debian", sections);
    ASSERT_GT(debian.Port(), 0);
    const fs::path conf = scratch.Path() / "dictd.conf";
    std::ofstream(conf) << "# three databases, this machine's first address only\n" << sections;
    const fs::path logFile = scratch.Path() / "quillex.log";
    // No --dict is given, so the databases and the access rules can only come from the --conf
    // file.
    qxtest::CDictdProcess quillex({"--conf", conf.string(), "--data", (scratch.Path() / "data").string(), "--log",
                                   logFile.string()},
                                  scratch.Path());
    ASSERT_GT(quillex.Port(), 0) << quillex.Output();
    const std::string dbs = Dict(quillex.Port(), "-D");
    // The blanks around the name keep a short one such as "wn" from being found inside another
    // word.
    for (const std::string& db : three)
        EXPECT_NE(dbs.find(" " + db + " "), std::string::npos) << dbs;
    EXPECT_EQ(Dict(quillex.Port(), "-D"), Dict(debian.Port(), "-D"));
    EXPECT_EQ(FirstLineFrom("127.0.0.1", quillex.Port()).substr(0, 4), "220 ");
    const std::string denied = FirstLineFrom("127.0.0.2", debian.Port());
    // The reference must refuse first; only then is a 530 the right answer to expect from quillex.
    ASSERT_EQ(denied.substr(0, 4), "530 ") << denied;
    EXPECT_EQ(FirstLineFrom("127.0.0.2", quillex.Port()).substr(0, 4), "530 ");
    // One log line per command, naming the client, in the --log file (the
    // refusal's line is written after the answer went out).
    std::string log;
    // Waits at most 100 times 20 ms, 2 seconds, and stops as soon as the refusal is in the log.
    for (int i = 0; i < 100 && log.find("127.0.0.2 refused") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = qxtest::ReadText(logFile);
    }
    // "show db" is the command the client sent for -D above.
    EXPECT_NE(log.find("127.0.0.1 show db"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.2 refused"), std::string::npos) << log;
}

}  // namespace
