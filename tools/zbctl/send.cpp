// zbctl send: one command built by the console's own click handler, sent on a serial device;
// waits for its answer and prints the send line and the decoded answer.
// Exit status: 0 an answer, 1 an error report (type 255), 3 no answer in time, 2 wrong usage,
// 4 the device could not be opened or went away.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/catalogue.h"
#include "tools/zbctl/args.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr const char* kName = "send";
constexpr int kWaitMs = 20;
constexpr int kDeviceFailed = 4;
constexpr int kErrorReport = 255;

struct SendRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    std::string capture;
    int timeoutMs = 2000;
    zbctl::ClickRequest click;
};

int ParseRequest(const Args& args, SendRequest& request) {
    std::size_t i = 0;
    for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--device") {
            request.device = value;
        } else if (option == "--settings") {
            request.settings = value;
        } else if (option == "--capture") {
            request.capture = value;
        } else if (option == "--decoder") {
            auto decoder = zbctl::ReadWhole(value, 1, 250);
            if (!decoder) return zbctl::Fail(kName, "decoder: use 1 to 250");
            request.click.decoder = static_cast<int>(*decoder);
        } else if (option == "--timeout") {
            auto timeout = zbctl::ReadWhole(value, 0, 3600000);
            if (!timeout) return zbctl::Fail(kName, "timeout: milliseconds, 0 to 3600000");
            request.timeoutMs = static_cast<int>(*timeout);
        } else {
            return zbctl::Fail(kName, "unknown option " + option);
        }
    }
    if (request.device.empty()) return zbctl::Fail(kName, "name the device with --device PATH");
    return zbctl::ReadClick(
        kName, std::vector<std::string>(args.begin() + static_cast<long>(i), args.end()),
        request.click);
}

// True when a piece of the received bytes has the answer type: the console does not show it.
bool ReceivedUnshown(const std::string& received, int type) {
    std::size_t start = 0;
    for (std::size_t end; (end = received.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        if (end - start >= 2 && static_cast<unsigned char>(received[start + 1]) == type)
            return true;
    }
    return false;
}

// The first decoded answer of the type asked for, or an error report.
struct Answer {
    std::string line;
    int type;
};

}  // namespace

int RunSend(const Args& args) {
    SendRequest request;
    if (int status = ParseRequest(args, request)) return status;

    zbctl::LineConsole line(kName);
    if (!request.capture.empty()) {
        const std::string why = line.Capture(request.capture);
        if (!why.empty())
            return zbctl::Fail(kName, "cannot write the capture " + request.capture + ": " + why);
    }
    line.keepReceived = true;
    std::vector<std::string> sent;
    line.view.onJournalLine = [&sent](const std::string& text) { sent.push_back(text); };
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl send: %s\n", failure.c_str());
        return kDeviceFailed;
    }
    if (int status = zbctl::Click(kName, line.console, line.view, line.op, request.click))
        return status;
    // Nothing is read during the click: every journal line it wrote is a frame sent.
    for (const std::string& text : sent) std::printf("%s\n", text.c_str());
    if (sent.empty()) {
        std::fprintf(stderr, "zbctl send: command %d sent no frame\n", request.click.command);
        return zb::SendsNoFrame(request.click.command) ? 0 : kDeviceFailed;
    }
    const int expected = static_cast<unsigned char>(line.console.state.MsgInvio.at(1)) + 128;

    std::optional<Answer> answer;
    line.view.onJournalLine = [&](const std::string& text) {
        // The receiver writes a message's line while it still holds the message.
        const std::string& message = line.console.state.MsgRicevuto;
        const int type = message.size() >= 2 ? static_cast<unsigned char>(message[1]) : -1;
        if (!answer && (type == expected || type == kErrorReport)) answer = Answer{text, type};
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
    do {
        bool alive = line.Pump(kWaitMs, failure);
        if (answer) {
            std::printf("%s\n", answer->line.c_str());
            return answer->type == kErrorReport ? 1 : 0;
        }
        if (!alive) {
            std::fprintf(stderr, "zbctl send: the device went away: %s\n", failure.c_str());
            return kDeviceFailed;
        }
    } while (std::chrono::steady_clock::now() < deadline);

    if (ReceivedUnshown(line.received, expected))
        std::fprintf(stderr,
                     "zbctl send: the answer (type %d) came but the console does not show "
                     "that type\n",
                     expected);
    std::fprintf(stderr, "zbctl send: no answer of type %d within %d ms\n", expected,
                 request.timeoutMs);
    return 3;
}
