// zbctl send: one command built by the console's own click handler, sent on a serial device;
// waits for its answer and prints the send line and the decoded answer.
// Exit status: 0 an answer, 1 an error report (type 255), 3 no answer in time, 2 wrong usage,
// 4 the device could not be opened or went away.

#include <QLocale>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/catalogue.h"
#include "commands/comando.h"
#include "commands/hardware_setup.h"
#include "tools/zbctl/line_console.h"
#include "tools/zbctl/subcommands.h"

namespace {

constexpr int kWaitMs = 20;
constexpr int kDeviceFailed = 4;

struct SendRequest {
    std::string device;
    std::string settings = "9600,n,8,1";
    int decoder = 1;
    int timeoutMs = 2000;
    int command = 0;
    std::vector<std::string> answers;
};

bool ReadWhole(const std::string& text, long min, long max, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < min || v > max) return false;
    value = static_cast<int>(v);
    return true;
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "zbctl send: %s\n", why.c_str());
    return 2;
}

int ParseRequest(const Args& args, SendRequest& request) {
    std::size_t i = 0;
    for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--device") {
            request.device = value;
        } else if (option == "--settings") {
            request.settings = value;
        } else if (option == "--decoder") {
            if (!ReadWhole(value, 1, 250, request.decoder)) return Usage("decoder: use 1 to 250");
        } else if (option == "--timeout") {
            if (!ReadWhole(value, 0, 3600000, request.timeoutMs))
                return Usage("timeout: milliseconds, 0 to 3600000");
        } else {
            return Usage("unknown option " + option);
        }
    }
    if (request.device.empty()) return Usage("name the device with --device PATH");
    if (i >= args.size() || !ReadWhole(args[i], 0, 255, request.command) ||
        !zb::HasButton(request.command))
        return Usage("name a command of the catalogue (1..19, 23, 50..55, 98, 99, 100)");
    request.answers.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    return 0;
}

// The value after "Cmd=(" in a decoded line; -1 when there is none.
int LineType(const std::string& line) {
    std::size_t at = line.find("Cmd=(");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 5);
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

}  // namespace

int RunSend(const Args& args) {
    SendRequest request;
    if (int status = ParseRequest(args, request)) return status;

    zbctl::LineConsole line;
    line.keepReceived = true;
    std::vector<std::string> lines;
    line.view.onLine = [&lines](const std::string& text) { lines.push_back(text); };
    std::string failure = line.Open(request.device, request.settings);
    if (!failure.empty()) {
        std::fprintf(stderr, "zbctl send: %s\n", failure.c_str());
        return kDeviceFailed;
    }
    line.op.answers.assign(request.answers.begin(), request.answers.end());
    const QLocale locale = QLocale::system();
    line.console.numbers = {locale.decimalPoint().toStdString(),
                            locale.groupSeparator().toStdString()};
    if (zb::ReadsSetupFields(request.command)) {
        for (std::size_t i = 0; i < zb::kSetupFields.size(); ++i)
            line.view.texts[zb::kSetupFields[i]] =
                i < request.answers.size() ? request.answers[i] : "0";
        line.op.answers.clear();
    }
    line.console.state.IdDecoder = std::string(1, static_cast<char>(request.decoder));
    try {
        zb::ComandoClick(line.console, request.command);
    } catch (const zb::AnswersExhausted& e) {
        std::fprintf(stderr, "zbctl send: the prompt \"%s\" wants an answer\n", e.prompt.c_str());
        return 2;
    }
    for (const std::string& text : lines) std::printf("%s\n", text.c_str());
    std::size_t shown = lines.size();
    if (shown == 0 || lines.back().find(" : Send : ") == std::string::npos) {
        std::fprintf(stderr, "zbctl send: command %d sent no frame\n", request.command);
        return zb::SendsNoFrame(request.command) ? 0 : kDeviceFailed;
    }
    const int expected = static_cast<unsigned char>(line.console.state.MsgInvio.at(1)) + 128;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
    do {
        bool alive = line.Pump(kWaitMs, failure);
        for (; shown < lines.size(); ++shown) {
            int type = LineType(lines[shown]);
            if (type != expected && type != 255) continue;
            std::printf("%s\n", lines[shown].c_str());
            return type == 255 ? 1 : 0;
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
