#pragma once

// One row per passing (types 80, 84, 90) and reading (types 81, 83), under a header row of
// fixed columns; a column a type has no field for stays empty. Other messages have no row.
// Rows end in CR LF. The columns are an interface: new ones may only be added at the end.

#include <span>
#include <string>
#include <string_view>

#include "capture/moment.h"
#include "formats/received_stamp.h"
#include "receiver/message_table.h"

namespace zb {

class CsvWriter {
  public:
    // The column names, in order.
    static std::span<const std::string_view> Columns();

    // Appends the header row.
    static void AppendHeader(std::string& out);

    // Appends the row of `message`; false, and nothing appended, when its type has no row.
    bool Append(std::string& out, const MessageType& type, std::string_view message,
                const Moment& received);

  private:
    ReceivedStamp stamp_;
};

}  // namespace zb
