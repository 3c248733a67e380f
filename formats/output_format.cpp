#include "formats/output_format.h"

#include "protocol/send_report.h"
#include "receiver/decoded_line.h"
#include "receiver/receive_log.h"

namespace zb {

std::optional<OutputFormat> ReadOutputFormat(std::string_view name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "jsonl") return OutputFormat::Jsonl;
    if (name == "csv") return OutputFormat::Csv;
    return std::nullopt;
}

MessagePrinter::MessagePrinter(OutputFormat format, Clock& clock, std::string logPath)
    : format_(format), clock_(clock), logPath_(std::move(logPath)) {
    if (format_ == OutputFormat::Csv) CsvWriter::AppendHeader(out_);
}

void MessagePrinter::Take(const MessageType& type, std::string_view message) {
    ++messages_;
    // The journal line is made only for whoever reads it: the text output, the log.
    if (format_ == OutputFormat::Text || !logPath_.empty()) {
        std::string line = DecodedLine(clock_, type, message);
        ScriviLogRicevuti(logPath_, line, message);
        if (format_ == OutputFormat::Text) {
            out_ += line;
            out_ += '\n';
        }
    }
    if (format_ == OutputFormat::Jsonl) jsonl_.Append(out_, type, message, received_);
    if (format_ == OutputFormat::Csv) csv_.Append(out_, type, message, received_);
}

void MessagePrinter::Sent(std::string_view frame) {
    if (format_ != OutputFormat::Text) return;
    out_ += SendLine(clock_.ShortDate(), clock_.Time(), frame);
    out_ += '\n';
}

}  // namespace zb
