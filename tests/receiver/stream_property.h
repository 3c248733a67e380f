#pragma once

// Checks shared by the property tests and the fuzz harness: what the receiver must decode from
// a byte stream, whatever the chunking and whatever garbage comes first.

#include <string>
#include <vector>

#include "fakes/fakes.h"
#include "receiver/framing.h"
#include "receiver/message_table.h"
#include "receiver/tick.h"
#include "seams/console.h"

namespace zb::test {

// A console on fakes with the port open and no log.
struct StreamRig : FakeConsole {
    StreamRig() { port.SetPortOpen(true); }

    // Ticks until no piece is left to cut; returns how many ticks that took.
    int Drain(int limit = 1000000) {
        int ticks = 0;
        while (FirstPieceLength(console.state.BufferRx) != 0 && ticks < limit) {
            Timer1Tick(console);
            ++ticks;
        }
        return ticks;
    }

    // Journal lines without their stamps, oldest first.
    std::vector<std::string> Decoded() {
        std::vector<std::string> lines = view.Lines(Ctl::txtDatiRicevuti);
        std::vector<std::string> bodies;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            bodies.push_back(it->substr(it->find(" : ") + 3));
        return bodies;
    }
};

// Decodes a whole stream at once, without the port.
inline std::vector<std::string> DecodeAtOnce(const std::string& stream) {
    StreamRig rig;
    rig.console.state.BufferRx = stream;
    DecodeAvailable(rig.console);
    return rig.Decoded();
}

// Splits a stream into its pieces at each first CR LF; a tail without CR LF is left out.
inline std::vector<std::string> Pieces(std::string stream) {
    std::vector<std::string> pieces;
    for (std::size_t length; (length = FirstPieceLength(stream)) != 0;) {
        pieces.push_back(stream.substr(0, length));
        stream.erase(0, length);
    }
    return pieces;
}

// True when some garbage piece, with the garbage pieces after it and the first `absorbed`
// messages, makes up exactly the length of the garbage piece's type: the one case in which
// sound messages may be taken into a garbage message.
inline bool ExactLengthCoincidence(const std::string& garbage,
                                   const std::vector<std::string>& messages, std::size_t absorbed) {
    std::size_t tail = 0;
    for (std::size_t m = 0; m < absorbed; ++m) tail += messages[m].size();
    std::vector<std::string> pieces = Pieces(garbage);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].size() < 2) continue;
        const MessageType* type = FindMessageType(static_cast<unsigned char>(pieces[i][1]));
        if (!type || type->length == kAnyLength) continue;
        std::size_t total = tail;
        for (std::size_t k = i; k < pieces.size(); ++k) total += pieces[k].size();
        if (total == static_cast<std::size_t>(type->length)) return true;
    }
    return false;
}

// After garbage ending in CR LF, the lines of the sound messages that follow close the decoded
// lines, in order, except those lost to an exact-length coincidence.
inline bool SoundMessagesSurvive(const std::string& garbage,
                                 const std::vector<std::string>& messages,
                                 const std::vector<std::string>& decoded,
                                 const std::vector<std::string>& expected) {
    for (std::size_t lost = 0; lost <= expected.size(); ++lost) {
        std::size_t keep = expected.size() - lost;
        if (decoded.size() < keep) continue;
        bool suffix = std::equal(expected.begin() + static_cast<std::ptrdiff_t>(lost),
                                 expected.end(), decoded.end() - static_cast<std::ptrdiff_t>(keep));
        if (suffix && (lost == 0 || ExactLengthCoincidence(garbage, messages, lost))) return true;
    }
    return false;
}

}  // namespace zb::test
