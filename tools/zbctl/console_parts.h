#pragma once

// The parts zbctl runs the console's own handlers on, in place of what a command line lacks:
// the window, the operator at it, and (for frame, report and decode) the device.

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "seams/console.h"
#include "seams/settings_store.h"

namespace zbctl {

// A port with no device behind it, standing for one the operator has opened: it keeps every
// frame written, has nothing to read and nothing waiting to leave, and pulses no line.
class RecordingPort : public zb::SerialPort {
  public:
    int CommPort() const override { return commPort_; }
    void SetCommPort(int number) override;
    std::string Settings() const override { return settings_; }
    void SetSettings(const std::string& text) override;
    bool PortOpen() const override { return open_; }
    void SetPortOpen(bool open) override { open_ = open; }
    int Handshaking() const override { return handshaking_; }
    void SetHandshaking(int mode) override { handshaking_ = mode; }
    void SetInputLen(int) override {}
    int InBufferCount() override { return 0; }
    std::string Input() override { return {}; }
    void Output(const std::string& frame) override;
    int OutBufferCount() override { return 0; }
    void SetDTREnable(bool) override {}

    std::vector<std::string> written;  // every frame, in order

  private:
    std::string Name() const { return "porta COM" + std::to_string(commPort_); }
    int commPort_ = 1;
    std::string settings_ = "9600,n,8,1";
    bool open_ = true;
    int handshaking_ = 0;
};

// Settings that leave the user's own alone: every read gives its default, writes are dropped.
class DefaultsOnlyStore : public zb::SettingsStore {
  public:
    std::string Read(const std::string&, const std::string&, const std::string&,
                     const std::string& defaultValue) override {
        return defaultValue;
    }
    void Write(const std::string&, const std::string&, const std::string&,
               const std::string&) override {}
    void Remove(const std::string&, const std::string&, const std::string&) override {}
};

// A prompt came back after the answers had run out: nobody is there to answer it.
class UnansweredPrompt : public std::runtime_error {
  public:
    explicit UnansweredPrompt(const std::string& prompt)
        : std::runtime_error(prompt), prompt(prompt) {}
    std::string prompt;
};

// Answers the prompts with the answers given on the command line, in order. Once they have run
// out, a prompt not shown before is cancelled (the empty answer); one shown again (a refused
// answer, a prompt that cannot be cancelled) throws UnansweredPrompt. Message boxes are written
// to the error output.
class CommandLineOperator : public zb::Operator {
  public:
    explicit CommandLineOperator(std::string subcommand) : subcommand_(std::move(subcommand)) {}

    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    void MessageBox(const std::string& text, const std::string& caption, Icon icon) override;

    std::deque<std::string> answers;  // still to give

  private:
    std::string subcommand_;
    std::set<std::string> shown_;
};

// Nothing is on the line to wait for: pauses and event runs return at once.
class NoWaitPacer : public zb::Pacer {
  public:
    void Sleep(int) override {}
    void ProcessEvents() override {}
    void Idle(int) override {}
};

// The screen of a console with no window. Journal lines are handed over as they are written
// (the journal is never cut, so it would only grow); the send report of every frame is kept,
// not only the last one; other texts are held as written.
class HeadlessView : public zb::ConsoleView {
  public:
    std::function<void(const std::string&)> onJournalLine;

    // Every send report so far, oldest first.
    std::vector<std::string> Reports() const;

    std::string Text(zb::Ctl control) override { return texts_[control]; }
    void SetText(zb::Ctl control, const std::string& text) override;
    void PrependLine(zb::Ctl control, const std::string& line) override;
    void Append(zb::Ctl control, const std::string& text) override { texts_[control] += text; }
    std::size_t Length(zb::Ctl control) override;
    void Truncate(zb::Ctl control, std::size_t characters) override;
    void SetVisible(zb::Ctl, bool) override {}
    bool Checked(zb::Ctl) override { return false; }
    void SetFieldValid(zb::Ctl, bool) override {}
    void SetStatusPanel(const std::string&, const std::string&) override {}
    void SetCommandButtonsVisible(bool) override {}
    void SetOpenChecked(bool) override {}

  private:
    std::map<zb::Ctl, std::string> texts_;
    std::vector<std::string> earlierReports_;
};

// One click of an "Invia comando" button as asked for on the command line.
struct ClickRequest {
    int decoder = 1;
    int command = 0;
    std::vector<std::string> answers;  // command 98: its five set-up field texts
};

// Reads the command number and its answers from `words`; 0 when usable, else the exit status
// after a message.
int ReadClick(const std::string& subcommand, const std::vector<std::string>& words,
              ClickRequest& request);

// Clicks the button on `console` (built on `view` and `op`) with the request's decoder number
// and answers, numbers read with the user's separators; command 98 finds the answers in its
// set-up fields ("0" where one is missing). Returns 0 when the click ran to its end, else the
// exit status after a message.
int Click(const std::string& subcommand, zb::Console& console, HeadlessView& view,
          CommandLineOperator& op, const ClickRequest& request);

}  // namespace zbctl
