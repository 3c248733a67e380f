#include "tools/sim/faults.h"

#include <algorithm>

#include "protocol/codec.h"
#include "protocol/numbers.h"
#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

constexpr double kDefaultRate = 0.05;
constexpr std::size_t kTail = 6;  // checksum, CR, LF

// Sets the checksum field to the plain sum again after the bytes before it changed.
void Reseal(std::string& message) {
    std::size_t body = message.size() - kTail;
    message.replace(body, 4, U32(static_cast<std::uint32_t>(ByteSum(message.substr(0, body)))));
}

}  // namespace

const std::vector<std::string>& FaultNames() {
    static const std::vector<std::string> names = {"split",   "crlf",   "noise",
                                                   "unknown", "badsum", "drop"};
    return names;
}

const char* FaultName(FaultKind kind) {
    return FaultNames()[static_cast<int>(kind)].c_str();
}

std::optional<std::vector<FaultRate>> ParseFaults(std::string_view list, std::string& error) {
    std::vector<FaultRate> entries;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        std::size_t colon = item.find(':');
        std::string name(item.substr(0, colon));
        double rate = kDefaultRate;
        if (colon != std::string_view::npos) {
            std::string text(item.substr(colon + 1));
            // "." in every locale, as everywhere on the command line
            rate = ReadNumber(text, {".", ""}).value_or(-1);
            if (!(rate >= 0 && rate <= 1)) {
                error = "chance \"" + text + "\" of fault \"" + name + "\" is not a number 0..1";
                return std::nullopt;
            }
        }
        const auto& names = FaultNames();
        auto found = std::find(names.begin(), names.end(), name);
        if (name == "all") {
            for (std::size_t k = 0; k < names.size(); ++k)
                entries.push_back({static_cast<FaultKind>(k), rate});
        } else if (found != names.end()) {
            entries.push_back({static_cast<FaultKind>(found - names.begin()), rate});
        } else {
            error = "unknown fault \"" + name + "\"";
            return std::nullopt;
        }
    }
    return entries;
}

FaultInjector::FaultInjector(std::vector<FaultRate> entries, std::uint32_t seed)
    : rates_(std::move(entries)), random_(seed ^ 0x5EEDu) {}

bool FaultInjector::Chance(double rate) {
    return rate > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

std::size_t FaultInjector::Draw(std::size_t min, std::size_t max) {
    return std::uniform_int_distribution<std::size_t>(min, max)(random_);
}

std::vector<FaultKind> FaultInjector::FaultsFor() {
    std::vector<FaultKind> kinds;
    if (!forced_.empty()) {
        kinds.push_back(forced_.front());
        forced_.pop_front();
    }
    for (const FaultRate& entry : rates_)
        if (Chance(entry.rate)) kinds.push_back(entry.kind);
    return kinds;
}

void FaultInjector::Inject(FaultKind kind, std::string& message, std::string& before) {
    std::size_t size = message.size();
    switch (kind) {
        case FaultKind::LineEnd: {
            if (size < kTail + 5) return;  // no two bytes of fields to put it in
            std::size_t at = Draw(3, size - kTail - 2);
            message[at] = '\r';
            message[at + 1] = '\n';
            Reseal(message);
            break;
        }
        case FaultKind::Noise:
            for (std::size_t n = Draw(1, 6); n > 0; --n) {
                char c = static_cast<char>(Draw(0x20, 0xFF));
                before += c;
            }
            break;
        case FaultKind::UnknownType:
            before += DecoderMessage(180, static_cast<unsigned char>(message[2]), U8(1));
            break;
        case FaultKind::BadChecksum: {
            std::size_t last = size - 3;
            std::string sound = message;
            for (unsigned flip = 1; flip < 256 && (message == sound || HasInnerLineEnd(message));
                 ++flip)
                message[last] = static_cast<char>(static_cast<unsigned char>(sound[last]) ^ flip);
            break;
        }
        case FaultKind::DroppedByte:
            message.erase(Draw(0, size - 1), 1);
            break;
        case FaultKind::Split:
            return;  // decided where the writes are cut
    }
    ++injected_;
}

std::vector<Chunk> FaultInjector::Apply(const std::vector<std::string>& messages) {
    std::vector<Chunk> chunks(1);
    for (const std::string& original : messages) {
        std::string message = original;
        std::string before;
        bool split = false;
        if (message.size() >= 3) {
            for (FaultKind kind : FaultsFor()) {
                if (kind == FaultKind::Split) split = true;
                Inject(kind, message, before);
            }
        }
        chunks.back().bytes += before;
        if (!split) {
            chunks.back().bytes += message;
            continue;
        }
        ++injected_;
        std::size_t cut = Draw(1, message.size() - 1);
        chunks.back().bytes += message.substr(0, cut);
        chunks.back().pauseAfterMs = kSplitPauseMs;
        chunks.push_back({message.substr(cut), 0});
    }
    if (chunks.back().bytes.empty() && chunks.size() > 1) chunks.pop_back();
    return chunks;
}

}  // namespace zb::sim
