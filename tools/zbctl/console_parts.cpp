#include "tools/zbctl/console_parts.h"

#include <cstdio>

#include "commands/catalogue.h"
#include "commands/comando.h"
#include "commands/hardware_setup.h"
#include "protocol/port_settings.h"
#include "protocol/text.h"
#include "seams/port_texts.h"
#include "serial/qt_platform.h"
#include "tools/zbctl/args.h"

namespace zbctl {
namespace {

std::string ValidCommands() {
    std::string list;
    for (int index : zb::CommandIndexes()) {
        if (!list.empty()) list += ", ";
        list += std::to_string(index);
    }
    return list;
}

}  // namespace

void RecordingPort::SetCommPort(int number) {
    if (open_) throw zb::PortError(Name() + ": " + zb::port_text::kNumberWhileOpen);
    commPort_ = number;
}

void RecordingPort::SetSettings(const std::string& text) {
    std::string why;
    auto parsed = zb::ParseSettings(text, &why);
    if (!parsed) throw zb::PortError(Name() + ": " + why);
    settings_ = parsed->NormalForm();
}

void RecordingPort::Output(const std::string& frame) {
    if (!open_) throw zb::PortError(Name() + ": " + zb::port_text::kNotOpen);
    written.push_back(frame);
}

std::string CommandLineOperator::InputBox(const std::string& prompt, const std::string&,
                                          const std::string&) {
    const bool again = !shown_.insert(prompt).second;
    if (answers.empty()) {
        if (again) throw UnansweredPrompt(prompt);
        return {};
    }
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void CommandLineOperator::MessageBox(const std::string& text, const std::string& caption, Icon) {
    std::fprintf(stderr, "zbctl %s: message box \"%s\": %s\n", subcommand_.c_str(), caption.c_str(),
                 text.c_str());
}

std::vector<std::string> HeadlessView::Reports() const {
    std::vector<std::string> reports = earlierReports_;
    auto last = texts_.find(zb::Ctl::txtDatiInviati);
    if (last != texts_.end() && !last->second.empty()) reports.push_back(last->second);
    return reports;
}

void HeadlessView::SetText(zb::Ctl control, const std::string& text) {
    std::string& current = texts_[control];
    // Emptying the report starts the next one.
    if (control == zb::Ctl::txtDatiInviati && text.empty() && !current.empty())
        earlierReports_.push_back(std::move(current));
    current = text;
}

void HeadlessView::PrependLine(zb::Ctl control, const std::string& line) {
    if (control == zb::Ctl::txtDatiRicevuti) {
        if (onJournalLine) onJournalLine(line);
        return;
    }
    texts_[control] = line + "\r\n" + texts_[control];
}

std::size_t HeadlessView::Length(zb::Ctl control) {
    return zb::CharacterCount(texts_[control]);
}

void HeadlessView::Truncate(zb::Ctl control, std::size_t characters) {
    std::string& text = texts_[control];
    text.resize(zb::CharacterPrefixBytes(text, characters));
}

int ReadClick(const std::string& subcommand, const std::vector<std::string>& words,
              ClickRequest& request) {
    if (words.empty())
        return Fail(subcommand, "no command given; valid commands: " + ValidCommands());
    auto command = ReadWhole(words[0], 0, 255);
    if (!command || !zb::HasButton(static_cast<int>(*command)))
        return Fail(subcommand,
                    "unknown command \"" + words[0] + "\"; valid commands: " + ValidCommands());
    request.command = static_cast<int>(*command);
    request.answers.assign(words.begin() + 1, words.end());
    if (zb::ReadsSetupFields(request.command) && request.answers.size() > zb::kSetupFields.size())
        return Fail(subcommand,
                    "command 98 takes at most five field texts: SetUpH_4byte, "
                    "SetUpH_1byte_04, SetUpH_1byte_03, SetUpH_1byte_02, SetUpH_1byte_01");
    return 0;
}

int Click(const std::string& subcommand, zb::Console& console, HeadlessView& view,
          CommandLineOperator& op, const ClickRequest& request) {
    console.state.IdDecoder = std::string(1, static_cast<char>(request.decoder));
    zb::UseSystemLocale(console);
    if (zb::ReadsSetupFields(request.command)) {
        for (std::size_t i = 0; i < zb::kSetupFields.size(); ++i)
            view.SetText(zb::kSetupFields[i],
                         i < request.answers.size() ? request.answers[i] : "0");
    } else {
        op.answers.assign(request.answers.begin(), request.answers.end());
    }
    try {
        zb::ComandoClick(console, request.command);
    } catch (const UnansweredPrompt& e) {
        return Fail(subcommand, "the prompt \"" + e.prompt + "\" wants an answer");
    }
    if (!op.answers.empty())
        std::fprintf(stderr, "zbctl %s: %zu answer(s) left unused\n", subcommand.c_str(),
                     op.answers.size());
    return 0;
}

}  // namespace zbctl
