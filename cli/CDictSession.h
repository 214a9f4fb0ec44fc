// CDictSession.h -- one DICT connection's side of the conversation: takes
// the client's command lines one at a time and gives the server's answer to
// each, with the state a connection keeps (the MIME option, the client's
// name, whether it has quit).
// Borrows the backend and the server's counters, which outlive it.
#pragma once
#include <atomic>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class CDictBackend;

// Figures the server keeps for STATUS and SHOW SERVER; updated from every
// connection's thread.
struct DICT_SERVER_STATS
{
    std::atomic<uint64_t> nConnections{0};   // accepted so far
    std::atomic<uint64_t> nActive{0};        // open now
    std::atomic<uint64_t> nCommands{0};      // answered so far
    int64_t nStartTime = 0;                  // seconds since the epoch
};

class CDictSession
{
public:
    CDictSession(CDictBackend* pBackend, DICT_SERVER_STATS* pStats, const std::string& host,
                 uint64_t nConnection);
    virtual ~CDictSession();

    // The greeting sent when the connection opens (220 with the
    // capabilities and the message id).
    std::string Banner() const;
    // The answer to one command line (CR LF taken off). Sets the closed
    // flag after QUIT.
    std::string Handle(const std::string& line);
    // The answer to a line longer than the protocol allows.
    std::string LineTooLong();
    bool IsClosed() const { return m_bClosed; }
    // The client's address, and where each command's log line goes (none
    // when log is empty).
    void SetClient(const std::string& address, const std::function<void(const std::string&)>& log);

private:
    // The databases a command's database word names, in order ("*" and "!"
    // all of them); false for a name of none.
    bool DatabasesOf(const std::string& db, std::vector<int>& order) const;
    std::string Define(const std::string& db, const std::string& word);
    std::string Match(const std::string& db, const std::string& strategy, const std::string& word);
    std::string Show(const std::string& what, const std::string& db, size_t nWords);
    std::string Status() const;
    std::string Body(const std::string& text) const;
    std::string Answer(const std::string& line);   // a text body, MIME header first when asked

    CDictBackend* m_pBackend;      // borrowed: the server's
    DICT_SERVER_STATS* m_pStats;   // borrowed: the server's
    std::string m_szHost;
    uint64_t m_nConnection;
    std::string m_szClient;
    bool m_bMime = false;
    bool m_bClosed = false;
    std::string m_szAddress;
    std::function<void(const std::string&)> m_log;
};
