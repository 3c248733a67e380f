#pragma once

// How zbctl hands decoded messages on: the console's journal lines, or data for other programs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/moment.h"
#include "formats/csv.h"
#include "formats/jsonl.h"
#include "receiver/framing.h"
#include "seams/clock.h"

namespace zb {

enum class OutputFormat { Text, Jsonl, Csv };

// "text", "jsonl" or "csv".
std::optional<OutputFormat> ReadOutputFormat(std::string_view name);

// Takes the messages the receive path finds and writes each in the format asked for into a
// buffer the caller empties (Pending); with a log path, also the console's receive-log record.
class MessagePrinter : public MessageSink {
  public:
    // `clock` stamps the journal lines (text and the log), as the console's clock would.
    MessagePrinter(OutputFormat format, Clock& clock, std::string logPath);

    // When the messages handed over next were received.
    void SetReceived(const Moment& received) { received_ = received; }

    void Take(const MessageType& type, std::string_view message) override;
    // A frame sent: its " : Send : " journal line, in the text format only.
    void Sent(std::string_view frame);

    // What has been written and not taken yet; the caller prints it and empties it.
    std::string& Pending() { return out_; }
    std::uint64_t Messages() const { return messages_; }

  private:
    OutputFormat format_;
    Clock& clock_;
    std::string logPath_;
    Moment received_;
    std::string out_;
    JsonlWriter jsonl_;
    CsvWriter csv_;
    std::uint64_t messages_ = 0;
};

}  // namespace zb
