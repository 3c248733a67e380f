#include "tools/sim/tcp_line.h"

#include <stdexcept>

#ifdef _WIN32

// No TCP line on Windows (the simulator's decoder runs on POSIX lines only).
namespace zb::sim {

TcpLine::TcpLine(const std::string& host, int port) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                             ": the simulator serves TCP on Linux and macOS only");
}
TcpLine::~TcpLine() = default;
bool TcpLine::Accept(const std::atomic<bool>&) {
    return false;
}
int TcpLine::Unsent() const {
    return 0;
}
void TcpLine::CloseClient() {}
void ServeTcp(TcpLine&, SimRunner&, const std::atomic<bool>&, int) {}

}  // namespace zb::sim

#else

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#endif

#include <cerrno>
#include <cstring>

#include "serial/network_address.h"

namespace zb::sim {
namespace {

constexpr int kAcceptPollMs = 100;  // how often a wait for a client looks at `stop`

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

std::string AddressOf(int fd) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        throw SystemError("getsockname");
    char host[INET6_ADDRSTRLEN] = {};
    int port = 0;
    if (local.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(local);
        inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
        port = ntohs(in6.sin6_port);
    } else {
        const auto& in4 = reinterpret_cast<const sockaddr_in&>(local);
        inet_ntop(AF_INET, &in4.sin_addr, host, sizeof host);
        port = ntohs(in4.sin_port);
    }
    return NetworkDeviceName({host, port});
}

}  // namespace

TcpLine::TcpLine(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found))
        throw std::runtime_error(host + ": " + gai_strerror(error));
    listener_ = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    int yes = 1;
    const bool listening =
        listener_ >= 0 && setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
        bind(listener_, found->ai_addr, found->ai_addrlen) == 0 && listen(listener_, 1) == 0;
    freeaddrinfo(found);
    if (!listening) {
        std::runtime_error error = SystemError("cannot listen on " + host + ":" + service);
        if (listener_ >= 0) close(listener_);
        throw error;
    }
    SetNonBlocking(listener_);
    address_ = AddressOf(listener_);
}

TcpLine::~TcpLine() {
    CloseClient();
    if (listener_ >= 0) close(listener_);
}

bool TcpLine::Accept(const std::atomic<bool>& stop) {
    CloseClient();
    while (!stop) {
        pollfd fd{listener_, POLLIN, 0};
        if (poll(&fd, 1, kAcceptPollMs) <= 0) continue;
        client_ = accept(listener_, nullptr, nullptr);
        if (client_ < 0) continue;
        SetNonBlocking(client_);
        int yes = 1;
        setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        return true;
    }
    return false;
}

int TcpLine::Unsent() const {
    int waiting = 0;
#ifdef __linux__
    if (client_ < 0 || ioctl(client_, SIOCOUTQ, &waiting) != 0) return 0;
#endif
    return waiting;
}

void TcpLine::CloseClient() {
    if (client_ < 0) return;
    // Unread bytes from the client would make the close a reset, which can throw away what
    // the client has not read yet.
    char sink[4096];
    while (read(client_, sink, sizeof sink) > 0) {
    }
    shutdown(client_, SHUT_WR);
    close(client_);
    client_ = -1;
}

void ServeTcp(TcpLine& line, SimRunner& runner, const std::atomic<bool>& stop, int drainMs) {
    while (line.Accept(stop)) {
        runner.Attach(line.Client());
        runner.Run(stop);
        if (stop) runner.Drain(drainMs, [&line] { return line.Unsent(); });
    }
    line.CloseClient();
}

}  // namespace zb::sim

#endif
