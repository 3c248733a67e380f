#pragma once

// Cutting received bytes into messages at CR LF, and handing the held message to its decoder.

#include <cstddef>
#include <string>
#include <string_view>

#include "receiver/message_table.h"
#include "seams/console.h"

namespace zb {

// Takes each complete message the dispatch finds, with its recognised type; the message is
// emptied after it has been taken.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Take(const MessageType& type, std::string_view message) = 0;
};

// The console's own use of a complete message: its line on top of the journal and its record
// in the receive log.
class JournalSink : public MessageSink {
  public:
    explicit JournalSink(Console& console) : console_(console) {}
    void Take(const MessageType& type, std::string_view message) override;

  private:
    Console& console_;
};

// Length of the first piece of `buffer`: everything up to and including its first CR LF;
// 0 when the buffer holds no CR LF.
std::size_t FirstPieceLength(std::string_view buffer);

// Moves the first piece of BufferRx to the end of MsgRicevuto. False when there is none.
bool CutOnePiece(ModuleState& state);

struct DispatchOutcome {
    bool decoded = false;  // a journal line was written
    // Pieces given back for framing, in order: they followed a held message that could never
    // reach its length, and go back in front of the receive buffer to be cut again.
    std::string giveBack;
};

// Examines MsgRicevuto once: decodes it when complete (journal line, log record, emptied),
// drops it when its type is not recognised, keeps it when it may still grow to its length.
// A held message already longer than its type's length gives up its first piece; the pieces
// joined after it come back in `giveBack`, so that complete messages among them still count.
DispatchOutcome Dispatch(Console& console);

// The same examination of `held`, handing a complete message to `sink` in place of the journal:
// other programs see exactly the messages the console decodes.
DispatchOutcome Dispatch(std::string& held, MessageSink& sink);

}  // namespace zb
