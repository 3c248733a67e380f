#include "tools/zbctl/args.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace zbctl {
namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

}  // namespace

std::optional<long long> ReadWhole(const std::string& text, long long min, long long max) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<QDateTime> ReadMoment(const std::string& text) {
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    if (!moment.isValid()) return std::nullopt;
    return moment;
}

int Fail(const std::string& subcommand, const std::string& why) {
    std::fprintf(stderr, "zbctl %s: %s\n", subcommand.c_str(), why.c_str());
    return kUsageStatus;
}

const std::atomic<bool>& StopOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return stopRequested;
}

}  // namespace zbctl
