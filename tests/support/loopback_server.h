#pragma once

// TCP servers on the loopback address, on plain sockets, for the network port's tests: the test
// plays the device server; the port under test connects to Address(). Nothing here asks a name
// server or leaves the machine.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zb::test {

// A listening socket on 127.0.0.1 or ::1; serves one connection at a time.
class LoopbackServer {
  public:
    explicit LoopbackServer(const std::string& host = "127.0.0.1", int backlog = 4) : host_(host) {
        const bool v6 = host.find(':') != std::string::npos;
        listener_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address{};
        socklen_t size = 0;
        if (v6) {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
            in6.sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, host.c_str(), &in6.sin6_addr);
            size = sizeof in6;
        } else {
            auto& in4 = reinterpret_cast<sockaddr_in&>(address);
            in4.sin_family = AF_INET;
            ::inet_pton(AF_INET, host.c_str(), &in4.sin_addr);
            size = sizeof in4;
        }
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, backlog) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            CloseListener();
            return;
        }
        port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                         : reinterpret_cast<sockaddr_in&>(address).sin_port);
    }
    ~LoopbackServer() {
        CloseClient();
        CloseListener();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string Address() const {
        const bool v6 = host_.find(':') != std::string::npos;
        return "tcp://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
    }

    // Takes the next connection; false when none comes in time.
    bool Accept(int timeoutMs = 2000) {
        CloseClient();
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }

    void Write(const std::string& bytes) {
        std::size_t done = 0;
        while (client_ >= 0 && done < bytes.size()) {
            ssize_t n = ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads what the port sent until `count` bytes have come or the time is up; `between`
    // runs between reads (the port's polling).
    std::string Read(std::size_t count, std::function<void()> between = {}, int timeoutMs = 2000) {
        std::string got;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (client_ >= 0 && got.size() < count && std::chrono::steady_clock::now() < end) {
            if (between) between();
            pollfd p{client_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buffer[4096];
                ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return got;
    }

    // The server closes the connection in good order (FIN).
    void CloseClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }
    // The server drops the connection with a reset (RST).
    void ResetClient() {
        linger hard{1, 0};
        if (client_ >= 0) ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        CloseClient();
    }
    void CloseListener() {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }

  private:
    std::string host_;
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// A port of 127.0.0.1 where nothing listens now: connecting to it is refused, and a server
// started next can take it. (It was free a moment ago; another program taking it in between is
// not a worry on the loopback of a test machine.)
inline int FreeLoopbackPort() {
    LoopbackServer probe;
    return probe.ok() ? probe.port() : 0;
}

inline std::string ClosedLoopbackAddress() {
    return "tcp://127.0.0.1:" + std::to_string(FreeLoopbackPort());
}

// A loopback address that never answers: a listening socket that never accepts, its queue of
// finished connections full. Linux drops the opening packet of any further connection instead
// of refusing it, so a connect attempt waits until it gives up, every time, without any network.
class SilentListener {
  public:
    SilentListener() : server_("127.0.0.1", 0) {
        if (!server_.ok()) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server_.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Connections that complete fill the queue; the first that does not shows it is full.
        for (int i = 0; i < 16; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(fd);
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 300) == 0) {
                full_ = true;
                break;
            }
        }
    }
    ~SilentListener() {
        for (int fd : fillers_) ::close(fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool ok() const { return full_; }
    std::string Address() const { return server_.Address(); }

  private:
    LoopbackServer server_;
    std::vector<int> fillers_;
    bool full_ = false;
};

}  // namespace zb::test
