#pragma once

// One JSON object per decoded message, one object a line (JSON Lines). The object holds:
//   "type"         the message type (byte 2)
//   "name"         what the message is ("passing", "reading", "answer to command 04"...)
//   "received"     when it was received, ISO 8601 with milliseconds and offset
//   "checksum_ok"  whether the checksum field holds the sum of the bytes before it
// and every field of the message's layout under its key (see the message table); bytes the
// layout names no meaning for get no key. Numbers are numbers, text is a string. Keys come in
// ascending byte order, the order earlier versions wrote them in, so lines stay comparable.

#include <rapidjson/writer.h>

#include <string>
#include <string_view>

#include "capture/moment.h"
#include "formats/received_stamp.h"
#include "receiver/message_table.h"

namespace zb {

class JsonlWriter {
  public:
    // Appends the object of `message` and a line feed to `out`.
    void Append(std::string& out, const MessageType& type, std::string_view message,
                const Moment& received);

  private:
    // Lets the JSON writer write straight onto the end of the caller's text.
    struct Output {
        using Ch = char;
        std::string* text = nullptr;
        void Put(char c) { text->push_back(c); }
        void Flush() {}
    };

    void Text(std::string_view latin1);

    Output output_;
    rapidjson::Writer<Output> json_;  // kept: its nesting stack is allocated once
    ReceivedStamp stamp_;
    std::string utf8_;  // a text field in UTF-8
};

}  // namespace zb
