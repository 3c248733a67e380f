#include "fakes/fakes.h"

#include "protocol/text.h"
#include "seams/port_texts.h"

namespace zb {

std::string FakeSerialPort::Name() const {
    return "porta COM" + std::to_string(commPort_);
}

void FakeSerialPort::SetCommPort(int number) {
    if (open_) throw PortError(Name() + ": " + port_text::kNumberWhileOpen);
    // The refusals a test asks for carry texts of their own, so a test can tell them apart.
    if (number < 1 || number > 65535 || refusedPorts.count(number))
        throw PortError("porta COM" + std::to_string(number) + ": numero di porta non valido");
    commPort_ = number;
}

void FakeSerialPort::SetSettings(const std::string& text) {
    std::string why;
    auto parsed = ParseSettings(text, &why);
    if (!parsed) throw PortError(Name() + ": " + why);
    if (refusedSettings.count(text))
        throw PortError(Name() + ": impostazioni \"" + text + "\" non supportate dal dispositivo");
    settings_ = *parsed;
}

void FakeSerialPort::SetPortOpen(bool open) {
    if (open == open_) {
        if (open) throw PortError(Name() + ": " + port_text::kAlreadyOpen);
        return;
    }
    if (open) {
        if (!openFailure.empty()) throw PortError(openFailure);
        open_ = true;
        ++opens;
    } else {
        if (!closeFailure.empty()) throw PortError(closeFailure);
        open_ = false;
        ++closes;
    }
}

void FakeSerialPort::SetHandshaking(int mode) {
    if (mode < 0 || mode > 3 || refusedHandshaking.count(mode))
        throw PortError(Name() + ": controllo di flusso " + std::to_string(mode) + " non valido");
    handshaking_ = mode;
}

int FakeSerialPort::InBufferCount() {
    if (!open_) return 0;
    return static_cast<int>(std::min<std::size_t>(received.size(), 65535));
}

std::string FakeSerialPort::Input() {
    if (!open_) throw PortError(Name() + ": " + port_text::kNotOpen);
    std::string all;
    all.swap(received);
    return all;
}

void FakeSerialPort::Output(const std::string& frame) {
    if (!open_) throw PortError(Name() + ": " + port_text::kNotOpen);
    if (failOutput) throw PortError(Name() + ": errore di scrittura sul dispositivo");
    written.push_back(frame);
    outReads_ = 0;
}

int FakeSerialPort::OutBufferCount() {
    if (!open_) throw PortError(Name() + ": " + port_text::kNotOpen);
    if (pendingOut == 0) return 0;
    if (drainAfterReads > 0 && ++outReads_ >= drainAfterReads) return 0;
    return pendingOut;
}

void FakeSerialPort::SetDTREnable(bool high) {
    if (!dtrFailure.empty()) throw PortError(dtrFailure);
    dtr.push_back(high);
}

std::string ScriptedOperator::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) {
    if (whileModal) whileModal();
    std::string answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else {
        if (!cancelledAfterEnd_.insert(prompt).second) throw AnswersExhausted(prompt);
    }
    prompts.push_back({prompt, title, defaultAnswer, answer});
    return answer;
}

void ScriptedOperator::MessageBox(const std::string& text, const std::string& caption, Icon icon) {
    if (whileModal) whileModal();
    messages.push_back({text, caption, icon});
}

void RecordingPacer::Sleep(int ms) {
    sleeps.push_back(ms);
    if (clock_) clock_->Advance(ms);
}

void RecordingPacer::ProcessEvents() {
    ++eventRuns;
    if (onEvents) onEvents();
}

void RecordingPacer::Idle(int ms) {
    ++idles;
    if (clock_) clock_->Advance(ms);
    if (onEvents) onEvents();
}

void MemoryView::PrependLine(Ctl control, const std::string& line) {
    texts[control] = line + "\r\n" + texts[control];
}

std::size_t MemoryView::Length(Ctl control) {
    return CharacterCount(texts[control]);
}

void MemoryView::Truncate(Ctl control, std::size_t characters) {
    std::string& text = texts[control];
    text.resize(CharacterPrefixBytes(text, characters));
}

std::vector<std::string> MemoryView::Lines(Ctl control) {
    std::vector<std::string> lines;
    const std::string& text = texts[control];
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string MemorySettingsStore::Read(const std::string& app, const std::string& section,
                                      const std::string& key, const std::string& defaultValue) {
    auto found = values.find(Path(app, section, key));
    return found == values.end() ? defaultValue : found->second;
}

void MemorySettingsStore::Write(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& value) {
    values[Path(app, section, key)] = value;
    writes.push_back(Path(app, section, key));
}

void MemorySettingsStore::Remove(const std::string& app, const std::string& section,
                                 const std::string& key) {
    values.erase(Path(app, section, key));
}

}  // namespace zb
