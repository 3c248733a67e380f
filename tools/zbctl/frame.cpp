// zbctl frame / zbctl report: the frames the console would send for a command, and their send
// reports, built by the console's own click handler with the answers given on the command line.

#include <QDateTime>
#include <QLocale>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "commands/catalogue.h"
#include "commands/comando.h"
#include "commands/hardware_setup.h"
#include "protocol/numbers.h"
#include "protocol/text.h"
#include "seams/fakes.h"
#include "tools/zbctl/subcommands.h"

namespace {

struct FrameRequest {
    int decoder = 1;
    int command = 0;
    std::string at;  // ISO date and time for command 03 and the batch; empty: now
    std::vector<std::string> answers;
};

std::string ValidCommands() {
    std::string list;
    for (int index : zb::CommandIndexes()) {
        if (!list.empty()) list += ", ";
        list += std::to_string(index);
    }
    return list;
}

bool ParseWhole(const std::string& text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

int Fail(const char* name, const std::string& why) {
    std::fprintf(stderr, "zbctl %s: %s\n", name, why.c_str());
    return 2;
}

// Returns 0 when the request is usable, otherwise the exit status after a message on stderr.
// The options may stand anywhere; "--" makes everything after it an answer.
int ParseRequest(const Args& args, FrameRequest& request, const char* name) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (args[i] == "--decoder" && i + 1 < args.size()) {
            if (!ParseWhole(args[++i], request.decoder) || request.decoder < 0 ||
                request.decoder > 250)
                return Fail(name, "decoder number \"" + args[i] + "\" is not valid: use 0 to 250");
        } else if (args[i] == "--at" && i + 1 < args.size()) {
            request.at = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.empty()) return Fail(name, "no command given; valid commands: " + ValidCommands());
    if (!ParseWhole(rest[0], request.command) || !zb::HasButton(request.command))
        return Fail(name,
                    "unknown command \"" + rest[0] + "\"; valid commands: " + ValidCommands());
    request.answers.assign(rest.begin() + 1, rest.end());
    if (zb::ReadsSetupFields(request.command) && request.answers.size() > zb::kSetupFields.size())
        return Fail(name,
                    "command 98 takes at most five field texts: SetUpH_4byte, "
                    "SetUpH_1byte_04, SetUpH_1byte_03, SetUpH_1byte_02, SetUpH_1byte_01");
    return 0;
}

// Answers from the command line. A prompt shown again once they have run out (a refused
// answer, or a prompt that cannot be cancelled) stops the run: nobody is there to answer it.
class CommandLineOperator : public zb::ScriptedOperator {
  public:
    CommandLineOperator(std::vector<std::string> script, const char* name)
        : ScriptedOperator(std::move(script)), name_(name) {}

    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override {
        const bool again = !shown_.insert(prompt).second;
        if (answers.empty() && again) throw zb::AnswersExhausted(prompt);
        return ScriptedOperator::InputBox(prompt, title, defaultAnswer);
    }
    void MessageBox(const std::string& text, const std::string& caption, Icon icon) override {
        ScriptedOperator::MessageBox(text, caption, icon);
        std::fprintf(stderr, "zbctl %s: message box \"%s\": %s\n", name_, caption.c_str(),
                     text.c_str());
    }

  private:
    const char* name_;
    std::set<std::string> shown_;
};

// Keeps the report of every frame, not only the last one (the batch sends eight).
class ReportKeepingView : public zb::MemoryView {
  public:
    void SetText(zb::Ctl control, const std::string& text) override {
        if (control == zb::Ctl::txtDatiInviati && text.empty()) Keep();
        MemoryView::SetText(control, text);
    }
    std::vector<std::string> Reports() {
        Keep();
        return reports_;
    }

  private:
    void Keep() {
        if (!texts[zb::Ctl::txtDatiInviati].empty())
            reports_.push_back(texts[zb::Ctl::txtDatiInviati]);
        texts[zb::Ctl::txtDatiInviati].clear();
    }
    std::vector<std::string> reports_;
};

// The clock of the run: the system's, or the one asked for with --at.
bool SetClock(zb::FakeClock& clock, const std::string& at) {
    QDateTime when = at.empty() ? QDateTime::currentDateTime()
                                : QDateTime::fromString(QString::fromStdString(at), Qt::ISODate);
    if (!when.isValid()) return false;
    const QDate date = when.date();
    const QTime time = when.time();
    clock.now = {date.year(), date.month(),  date.day(),   date.dayOfWeek() % 7,
                 time.hour(), time.minute(), time.second()};
    clock.date = QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
    clock.time = QLocale::system().toString(time, QLocale::LongFormat).toStdString();
    return true;
}

struct Run {
    Run(const FrameRequest& request, const char* name) : op(request.answers, name) {}
    zb::FakeSerialPort port;
    CommandLineOperator op;
    zb::FakeClock clock;
    zb::RecordingPacer pacer{&clock};
    ReportKeepingView view;
    zb::Console console{port, op, clock, pacer, view};
};

void Prepare(Run& run, const FrameRequest& request) {
    run.port.SetPortOpen(true);
    run.console.state.IdDecoder = std::string(1, static_cast<char>(request.decoder));
    const QLocale locale = QLocale::system();
    run.console.numbers = {locale.decimalPoint().toStdString(),
                           locale.groupSeparator().toStdString()};
    if (zb::ReadsSetupFields(request.command)) {
        for (std::size_t i = 0; i < zb::kSetupFields.size(); ++i)
            run.view.texts[zb::kSetupFields[i]] =
                i < request.answers.size() ? request.answers[i] : "0";
        run.op.answers.clear();
    }
}

int Execute(const Args& args, const char* name, bool printReport) {
    FrameRequest request;
    if (int status = ParseRequest(args, request, name)) return status;
    if (zb::SendsNoFrame(request.command))
        return Fail(name, "command 23 sends no frame: it pulses the DTR line");
    Run run(request, name);
    if (!SetClock(run.clock, request.at))
        return Fail(name,
                    "date and time \"" + request.at + "\" is not valid: use 2026-12-11T18:44:25");
    Prepare(run, request);
    try {
        zb::ComandoClick(run.console, request.command);
    } catch (const zb::AnswersExhausted& e) {
        return Fail(name, "the prompt \"" + e.prompt + "\" wants an answer");
    }
    if (!run.op.answers.empty())
        std::fprintf(stderr, "zbctl %s: %zu answer(s) left unused\n", name, run.op.answers.size());
    if (run.port.written.empty())
        return Fail(name, "command " + std::to_string(request.command) + " sent no frame");
    if (printReport) {
        for (const std::string& report : run.view.Reports()) {
            std::string lines = report;  // CR LF as the text area holds it, LF on a terminal
            for (std::size_t at = lines.find("\r\n"); at != std::string::npos;
                 at = lines.find("\r\n", at))
                lines.erase(at, 1);
            std::printf("%s", lines.c_str());
        }
        return 0;
    }
    for (const std::string& frame : run.port.written)
        std::printf("%s\n", zb::HexBytes(frame).c_str());
    return 0;
}

}  // namespace

int RunFrame(const Args& args) {
    return Execute(args, "frame", false);
}
int RunReport(const Args& args) {
    return Execute(args, "report", true);
}
