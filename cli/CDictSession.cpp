// CDictSession.cpp -- the commands of RFC 2229 and their answers.
//
//   DEFINE db word           150 n definitions retrieved, then for each
//                            151 "word" db "description" + text body; 250
//   MATCH db strategy word   152 n matches found + body of db "word" lines; 250
//   SHOW DB | DATABASES      110 n databases present + body; 250
//   SHOW STRAT | STRATEGIES  111 n strategies available + body; 250
//   SHOW INFO db             112 database information follows + body; 250
//   SHOW SERVER              114 server information follows + body; 250
//   CLIENT text              250 ok
//   OPTION MIME              250 ok - using MIME headers
//   STATUS                   210 status
//   HELP                     113 help text follows + body; 250
//   QUIT                     221 bye
// Database "*" means all of them, "!" the first one that has a match.
// Errors: 500 unknown command, 501 bad parameters (also a regular
// expression of re or regexp that does not compile), 502 not implemented,
// 550 invalid database, 551 invalid strategy, 552 no match, 554 no
// databases, 555 no strategies.
#include "CDictSession.h"

#include <chrono>
#include <cstdio>
#include <regex.h>
#include <vector>

#include "CDictBackend.h"
#include "DictProtocol.h"
#include "quillex/Version.h"

namespace {

// Ends with an empty line, which separates the header from the text that follows it.
constexpr char kMimeHeader[] =
    "Content-type: text/plain; charset=utf-8\r\nContent-transfer-encoding: 8bit\r\n\r\n";

constexpr char kHelp[] =
    "DEFINE database word         -- look up word in database\n"
    "MATCH database strategy word -- match word in database using strategy\n"
    "SHOW DB                      -- list all accessible databases\n"
    "SHOW DATABASES               -- list all accessible databases\n"
    "SHOW STRAT                   -- list available matching strategies\n"
    "SHOW STRATEGIES              -- list available matching strategies\n"
    "SHOW INFO database           -- provide information about the database\n"
    "SHOW SERVER                  -- provide site-specific information\n"
    "OPTION MIME                  -- use MIME headers\n"
    "CLIENT info                  -- identify client to server\n"
    "STATUS                       -- display timing information\n"
    "HELP                         -- display this help information\n"
    "QUIT                         -- terminate connection\n"
    "\n"
    "Database \"*\" searches every database, \"!\" the first one with a match.\n";

// Changes ASCII letters alone, whatever the locale, and leaves UTF-8 bytes as they are. It is used
// for command words, not for database names or search words.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Wall-clock seconds, the same clock the server's start time is taken from, so the two can be
// subtracted for the uptime.
int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// These are complete answer lines, sent as they stand, so they carry their own CR LF. The texts
// built for Body end their lines with a bare newline.
const char kNoDatabase[] = "550 invalid database, use \"SHOW DB\" for list of databases\r\n";
const char kNoMatch[] = "552 no match\r\n";
const char kBadParameters[] = "501 syntax error, illegal parameters\r\n";
const char kOk[] = "250 ok\r\n";
const char kBadPattern[] = "501 syntax error, illegal parameters (invalid regular expression)\r\n";

// Whether word is a pattern strategy's regular expression that POSIX
// compiles (extended for re, basic for regexp); true for other strategies.
bool IsValidPattern(const DICT_STRATEGY& strategy, const std::string& word)
{
    const std::string name = strategy.szName;
    if (name != "re" && name != "regexp")
        return true;
    // The expression is compiled just to learn whether it is well formed. c_str() covers the whole
    // word because Answer has already turned away lines with a NUL.
    regex_t re;
    // A failed regcomp leaves nothing to free, so regfree is called on the success path alone.
    if (regcomp(&re, word.c_str(), (name == "re" ? REG_EXTENDED : 0) | REG_NOSUB) != 0)
        return false;
    regfree(&re);
    return true;
}

}  // namespace

CDictSession::CDictSession(CDictBackend* pBackend, DICT_SERVER_STATS* pStats, const std::string& host,
                           uint64_t nConnection)
    : m_pBackend(pBackend), m_pStats(pStats), m_szHost(host), m_nConnection(nConnection)
{
}

CDictSession::~CDictSession() = default;

// The last field is the message id, connection number, time and host, as in <7.1700000000@host>.
// The number keeps two connections opened in the same second apart.
std::string CDictSession::Banner() const
{
    return "220 " + m_szHost + " quillex " + Quillex::VersionString() + " <mime> <" +
           std::to_string(m_nConnection) + "." + std::to_string(NowSeconds()) + "@" + m_szHost +
           ">\r\n";
}

// The header is put on after DictTextBody has run, so it stays outside the text that function
// works on. Once OPTION MIME was given, every text body passes through here and gets it.
std::string CDictSession::Body(const std::string& text) const
{
    return (m_bMime ? std::string(kMimeHeader) : std::string()) + DictTextBody(text);
}

// Serve calls this in place of Handle, so the line is counted here to keep nCommands in step with
// the answers given.
std::string CDictSession::LineTooLong()
{
    if (m_pStats)
        ++m_pStats->nCommands;
    return "500 line too long\r\n";
}

void CDictSession::SetClient(const std::string& address, const std::function<void(const std::string&)>& log)
{
    m_szAddress = address;
    m_log = log;
}

// Wraps Answer with timing and one log line; without a log function neither is done. The time
// covers producing the answer, not sending it, and the log is called on the connection's own
// thread.
std::string CDictSession::Handle(const std::string& line)
{
    if (!m_log)
        return Answer(line);
    const auto start = std::chrono::steady_clock::now();
    std::string answer = Answer(line);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.3f", seconds);
    // Control bytes, DEL among them, become '?', so a command cannot break or forge log lines.
    // Bytes from 0x80 up are kept, which leaves UTF-8 words readable.
    std::string shown;
    for (char c : line)
        shown += uint8_t(c) < 0x20 || c == 0x7F ? '?' : c;
    m_log(m_szAddress + " " + shown + " " + took + "s " + answer.substr(0, 3));
    return answer;
}

// Counts the line, splits it and picks the command. The number of words is checked before any is
// used, so a command with too few gets 501 and does not read past the vector.
std::string CDictSession::Answer(const std::string& line)
{
    if (m_pStats)
        ++m_pStats->nCommands;
    std::vector<std::string> words;
    // A NUL is no text: the engine would read the word up to it, an empty
    // one, and match every headword.
    if (line.find('\0') != std::string::npos || !SplitDictCommand(line, words))
        return kBadParameters;
    // An empty line splits into no words; this must come before words[0] is read.
    if (words.empty())
        return "500 syntax error, command not recognized\r\n";
    const std::string cmd = Upper(words[0]);
    const size_t n = words.size();
    if (cmd == "DEFINE" || cmd == "D")
        return n == 3 ? Define(words[1], words[2]) : kBadParameters;
    if (cmd == "MATCH" || cmd == "M")
        return n == 4 ? Match(words[1], words[2], words[3]) : kBadParameters;
    // The word count goes along because Show sets its own limits: "SHOW DB x" has 3 words where 2
    // are wanted and gets 501, as does "SHOW INFO" without a name.
    if (cmd == "SHOW")
        return n >= 2 ? Show(Upper(words[1]), n >= 3 ? words[2] : std::string(), n) : kBadParameters;
    if (cmd == "CLIENT") {
        if (n < 2)
            return kBadParameters;
        const size_t nText = line.find_first_not_of(" \t", line.find_first_of(" \t"));
        m_szClient = nText == std::string::npos ? std::string() : line.substr(nText);
        return kOk;
    }
    if (cmd == "OPTION") {
        if (n == 2 && Upper(words[1]) == "MIME") {
            m_bMime = true;
            return "250 ok - using MIME headers\r\n";
        }
        // A known command with an option other than MIME is told so with 503; OPTION alone lacks
        // its parameter and gets 501.
        return n >= 2 ? "503 command parameter not implemented\r\n" : kBadParameters;
    }
    if (cmd == "STATUS")
        return n == 1 ? Status() : kBadParameters;
    if (cmd == "HELP")
        return "113 help text follows\r\n" + Body(kHelp) + kOk;
    if (cmd == "QUIT") {
        // Serve sends the answer before it tests IsClosed again, so the client still receives the
        // 221.
        m_bClosed = true;
        return "221 bye\r\n";
    }
    // These are recognized so that a client trying to log in learns that the command is not
    // offered, as opposed to misspelled.
    if (cmd == "AUTH" || cmd == "SASLAUTH" || cmd == "SASLRESP")
        return "502 command not implemented\r\n";
    return "500 syntax error, command not recognized\r\n";
}

// Fills order with positions in Databases(), replacing what it held. "*" and "!" give the same
// list; stopping at the first database with a match is left to Define and Match.
bool CDictSession::DatabasesOf(const std::string& db, std::vector<int>& order) const
{
    order.clear();
    // With no databases this still succeeds with an empty list, so DEFINE * then answers 552 and
    // not 550.
    if (db == "*" || db == "!") {
        for (size_t i = 0; i < m_pBackend->Databases().size(); ++i)
            order.push_back(int(i));
        return true;
    }
    const int k = m_pBackend->FindDatabase(db);
    if (k >= 0)
        order.push_back(k);
    return k >= 0;
}

// Asks the backend database by database and collects the bodies first, because the 150 line that
// opens the answer must state the total.
std::string CDictSession::Define(const std::string& db, const std::string& word)
{
    const std::vector<DICT_DATABASE>& dbs = m_pBackend->Databases();
    std::vector<int> order;
    if (!DatabasesOf(db, order))
        return kNoDatabase;
    const bool bFirst = db == "!";
    std::string bodies;
    size_t nFound = 0;
    for (int k : order) {
        std::vector<DICT_DEFINITION> defs = m_pBackend->Define(k, word);
        for (const DICT_DEFINITION& d : defs) {
            // Every definition has its own 151 line and its own body, so with MIME on the header
            // is repeated for each one.
            bodies += "151 " + DictQuote(d.szWord) + " " + dbs[size_t(k)].szName + " " +
                      DictQuote(dbs[size_t(k)].szDescription) + "\r\n" + Body(d.szText);
            ++nFound;
        }
        // For "!" an empty result moves on to the next database; the first one with entries gives
        // all of them and ends the search.
        if (bFirst && !defs.empty())
            break;
    }
    if (nFound == 0)
        return kNoMatch;
    return "150 " + std::to_string(nFound) + (nFound == 1 ? " definition" : " definitions") +
           " retrieved\r\n" + bodies + kOk;
}

// Checks the database, then the strategy, then the pattern, so a command wrong in several ways
// reports the first of these. Unlike Define, it gathers the hits of all databases into one body.
std::string CDictSession::Match(const std::string& db, const std::string& strategy,
                                const std::string& word)
{
    const std::vector<DICT_DATABASE>& dbs = m_pBackend->Databases();
    std::vector<int> order;
    if (!DatabasesOf(db, order))
        return kNoDatabase;
    const bool bFirst = db == "!";
    const DICT_STRATEGY* pStrategy = CDictBackend::FindStrategy(strategy);
    if (!pStrategy)
        return "551 invalid strategy, use \"SHOW STRAT\" for a list of strategies\r\n";
    // Checked once, before the backend is asked, so a malformed expression gets its own 501 and is
    // not mistaken for a word without matches.
    if (!IsValidPattern(*pStrategy, word))
        return kBadPattern;
    std::string lines;
    size_t nFound = 0;
    for (int k : order) {
        std::vector<std::string> words = m_pBackend->Match(k, *pStrategy, word);
        for (const std::string& w : words)
            lines += dbs[size_t(k)].szName + " " + DictQuote(w) + "\n";
        // The count is of lines, not of distinct words: a heading found in two databases counts
        // twice and is listed once under each name.
        nFound += words.size();
        if (bFirst && !words.empty())
            break;
    }
    if (nFound == 0)
        return kNoMatch;
    return "152 " + std::to_string(nFound) + (nFound == 1 ? " match" : " matches") + " found\r\n" +
           Body(lines) + kOk;
}

// Takes the subcommand already in upper case. nWords is the length of the whole command, SHOW
// included, and db is empty when no third word came. Whatever fits no branch, a wrong word count
// included, falls through to 501.
std::string CDictSession::Show(const std::string& what, const std::string& db, size_t nWords)
{
    const std::vector<DICT_DATABASE>& dbs = m_pBackend->Databases();
    if ((what == "DB" || what == "DATABASES") && nWords == 2) {
        if (dbs.empty())
            return "554 no databases present\r\n";
        std::string lines;
        for (const DICT_DATABASE& d : dbs)
            lines += d.szName + " " + DictQuote(d.szDescription) + "\n";
        return "110 " + std::to_string(dbs.size()) + " databases present\r\n" + Body(lines) + kOk;
    }
    if ((what == "STRAT" || what == "STRATEGIES") && nWords == 2) {
        std::string lines;
        for (const DICT_STRATEGY& s : CDictBackend::Strategies())
            lines += std::string(s.szName) + " " + DictQuote(s.szDescription) + "\n";
        return "111 " + std::to_string(CDictBackend::Strategies().size()) +
               " strategies available\r\n" + Body(lines) + kOk;
    }
    // Wants one database by name. FindDatabase is asked directly, without DatabasesOf, so "*" and
    // "!" are not expanded here.
    if (what == "INFO" && nWords == 3) {
        int k = m_pBackend->FindDatabase(db);
        if (k < 0)
            return kNoDatabase;
        return "112 database information follows\r\n" + Body(m_pBackend->Info(k)) + kOk;
    }
    if (what == "SERVER" && nWords == 2) {
        std::string text = "quillex " + std::string(Quillex::VersionString()) + " on " + m_szHost + "\n";
        if (m_pStats)
            text += "up " + std::to_string(NowSeconds() - m_pStats->nStartTime) + " seconds, " +
                    std::to_string(m_pStats->nConnections.load()) + " connections, " +
                    std::to_string(m_pStats->nCommands.load()) + " commands\n";
        text += "AUTH is not supported: every database is open to every client the access rules let in\n";
        text += "\n" + std::to_string(dbs.size()) + " databases\n";
        // A database whose headword count is 0 is one that gave none, so the figure is left out
        // instead of showing 0 headwords.
        for (const DICT_DATABASE& d : dbs)
            text += "  " + d.szName + "\t" + (d.nEntries > 0 ? std::to_string(d.nEntries) + " headwords\t" : "") +
                    d.szDescription + "\n";
        return "114 server information follows\r\n" + Body(text) + kOk;
    }
    return kBadParameters;
}

// A single line without a body. The counters are read one after another while other threads change
// them, so they need not belong to the same instant. The asking connection and this STATUS command
// are already included.
std::string CDictSession::Status() const
{
    if (!m_pStats)
        return "210 status\r\n";
    return "210 status [up " + std::to_string(NowSeconds() - m_pStats->nStartTime) + "s, " +
           std::to_string(m_pStats->nConnections.load()) + " connections, " +
           std::to_string(m_pStats->nActive.load()) + " open, " +
           std::to_string(m_pStats->nCommands.load()) + " commands]\r\n";
}
