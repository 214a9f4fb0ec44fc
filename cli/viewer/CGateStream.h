// CGateStream.h -- cpp-httplib's view of one request on a connection of
// CHttpGate: the bytes the gate has read (the request head) come first,
// then the socket, read in chunks with a timeout. What the server does not
// use of the chunks stays in the connection's buffer for its next request.
#pragma once
#include <httplib.h>

#include <string>

class CGateStream : public httplib::Stream
{
public:
    CGateStream(int fd, std::string& buffer);
    ~CGateStream() override;
    CGateStream(const CGateStream&) = delete;
    CGateStream& operator=(const CGateStream&) = delete;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_fd; }

    static constexpr int kTimeoutMillis = 5000;

private:
    bool Wait(short nEvents) const;

    int m_fd;
    std::string& m_buffer;   // the connection's: outlives the stream
    size_t m_nUsed = 0;      // bytes of m_buffer already given out
};
