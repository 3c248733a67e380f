#pragma once

// In-memory test doubles of the seams: they drive the handlers without a window or a device,
// and record what the handlers did.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "protocol/port_settings.h"
#include "seams/clock.h"
#include "seams/console.h"
#include "seams/console_view.h"
#include "seams/operator.h"
#include "seams/pacer.h"
#include "seams/serial_port.h"
#include "seams/settings_store.h"

namespace zb {

class FakeSerialPort : public SerialPort {
  public:
    int CommPort() const override { return commPort_; }
    void SetCommPort(int number) override;
    std::string Settings() const override { return settings_.NormalForm(); }
    void SetSettings(const std::string& text) override;
    bool PortOpen() const override { return open_; }
    void SetPortOpen(bool open) override;
    int Handshaking() const override { return handshaking_; }
    void SetHandshaking(int mode) override;
    void SetInputLen(int length) override { inputLen = length; }
    int InBufferCount() override;
    std::string Input() override;
    void Output(const std::string& frame) override;
    int OutBufferCount() override;
    void SetDTREnable(bool high) override;

    // Bytes the device sends; they wait until read (and are invisible while closed).
    void Feed(const std::string& bytes) { received += bytes; }
    // The device goes away while open: the port closes itself and keeps `text` for TakeFailure.
    void Vanish(const std::string& text) {
        open_ = false;
        lostFailure_ = text;
    }
    std::string TakeFailure() override { return std::exchange(lostFailure_, {}); }

    // Knobs for failure paths: a non-empty text makes the matching write fail with it.
    std::string openFailure;     // opening fails
    std::string closeFailure;    // closing fails
    std::string dtrFailure;      // DTR writes fail
    std::set<int> refusedPorts;  // port numbers that do not exist
    std::set<int> refusedHandshaking;
    std::set<std::string> refusedSettings;  // settings texts refused although well-formed
    int pendingOut = 0;                     // OutBufferCount while it has not drained
    int drainAfterReads = 0;                // OutBufferCount reads before pendingOut falls to 0
    bool failOutput = false;                // the device fails on the next write

    // What happened.
    std::string received;
    std::vector<std::string> written;  // every frame given to Output, in order
    std::vector<bool> dtr;             // every DTR write, in order
    int inputLen = -1;
    int opens = 0;
    int closes = 0;

  private:
    std::string Name() const;
    int commPort_ = 1;
    PortSettings settings_{};
    bool open_ = false;
    int handshaking_ = 0;
    int outReads_ = 0;
    std::string lostFailure_;
};

// Thrown when a prompt asks again after the scripted answers have run out: the script cannot
// leave a re-ask loop by itself.
class AnswersExhausted : public std::runtime_error {
  public:
    explicit AnswersExhausted(const std::string& prompt)
        : std::runtime_error(prompt), prompt(prompt) {}
    std::string prompt;
};

class ScriptedOperator : public Operator {
  public:
    struct Prompt {
        std::string text, title, defaultAnswer, answer;
    };
    struct Message {
        std::string text, caption;
        Icon icon;
    };

    ScriptedOperator() = default;
    explicit ScriptedOperator(std::vector<std::string> script)
        : answers(script.begin(), script.end()) {}

    // Answers in order; once they run out every prompt is cancelled (the empty answer), and a
    // prompt shown again after such a cancel throws AnswersExhausted.
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    void MessageBox(const std::string& text, const std::string& caption, Icon icon) override;

    std::deque<std::string> answers;
    std::vector<Prompt> prompts;    // every prompt shown, with the answer given
    std::vector<Message> messages;  // every message box shown
    // Runs while a modal box is up (the timer keeps ticking behind modal boxes).
    std::function<void()> whileModal;

  private:
    std::set<std::string> cancelledAfterEnd_;
};

class FakeClock : public Clock {
  public:
    std::string ShortDate() override { return date; }
    std::string Time() override { return time; }
    DateTime Now() override { return now; }
    std::int32_t TickCount() override { return tick; }
    void Advance(int ms) {
        tick = static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + ms);
    }

    std::string date = "11/12/2026";
    std::string time = "18:44:25";
    DateTime now{2026, 12, 11, 5, 18, 44, 25};
    std::int32_t tick = 1000;
};

// Records pauses instead of sleeping; moves the fake clock when it has one.
class RecordingPacer : public Pacer {
  public:
    explicit RecordingPacer(FakeClock* clock = nullptr) : clock_(clock) {}
    void Sleep(int ms) override;
    void ProcessEvents() override;
    void Idle(int ms) override;

    std::vector<int> sleeps;  // every Sleep, in order
    int eventRuns = 0;        // ProcessEvents calls
    int idles = 0;            // Idle calls
    // What "letting events run" does in a test: a timer tick, a click...
    std::function<void()> onEvents;

  private:
    FakeClock* clock_;
};

class MemoryView : public ConsoleView {
  public:
    std::string Text(Ctl control) override { return texts[control]; }
    void SetText(Ctl control, const std::string& text) override { texts[control] = text; }
    void PrependLine(Ctl control, const std::string& line) override;
    void Append(Ctl control, const std::string& text) override { texts[control] += text; }
    std::size_t Length(Ctl control) override;
    void Truncate(Ctl control, std::size_t characters) override;
    void SetVisible(Ctl control, bool visible) override { visibility[control] = visible; }
    bool Checked(Ctl control) override { return checked[control]; }
    void SetFieldValid(Ctl control, bool valid) override { validity[control] = valid; }
    void SetStatusPanel(const std::string& key, const std::string& text) override {
        panels[key] = text;
    }
    void SetCommandButtonsVisible(bool visible) override { buttonsVisible = visible; }
    void SetOpenChecked(bool value) override { openChecked = value; }

    // The lines of a text area split at CR LF (the last, empty piece after a final CR LF is
    // left out).
    std::vector<std::string> Lines(Ctl control);

    std::map<Ctl, std::string> texts;
    std::map<Ctl, bool> visibility;
    std::map<Ctl, bool> checked;
    std::map<Ctl, bool> validity;
    std::map<std::string, std::string> panels;
    bool buttonsVisible = false;
    bool openChecked = false;
};

class MemorySettingsStore : public SettingsStore {
  public:
    std::string Read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& defaultValue) override;
    void Write(const std::string& app, const std::string& section, const std::string& key,
               const std::string& value) override;
    void Remove(const std::string& app, const std::string& section,
                const std::string& key) override;

    static std::string Path(const std::string& app, const std::string& section,
                            const std::string& key) {
        return app + "/" + section + "/" + key;
    }
    std::map<std::string, std::string> values;  // by Path()
    std::vector<std::string> writes;            // Path() of every write, in order
};

// A console wired to fakes, the port closed: where most tests start.
struct FakeConsole {
    FakeSerialPort port;
    ScriptedOperator op;
    FakeClock clock;
    RecordingPacer pacer{&clock};
    MemoryView view;
    Console console{port, op, clock, pacer, view};
};

}  // namespace zb
