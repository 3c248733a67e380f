#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

// "(0) (1) (1) (0) (0) (0) (1) (13) (10) ": every byte in decimal, in brackets, each followed
// by a blank.
std::string ByteList(std::string_view frame);

// The journal line of a frame sent: date, blank, time, " : Send : ", the byte list.
std::string SendLine(const std::string& date, const std::string& time, std::string_view frame);

// "Tipo Messaggio inviato = 4       Lunghezza messaggio inviato = 15       (0) (4) ..."
std::string ReportHeader(int messageType, std::string_view frame);

// The field breakdown of a frame of the given message type, one entry per line.
std::vector<std::string> BreakdownLines(int messageType, std::string_view frame);

// ":" before every byte of the frame, the bytes shown with VisibleText.
std::string CharacterLine(std::string_view frame);

// The whole send report as the send tab holds it after a send: an empty line, the header, an
// empty line, the breakdown, an empty line, the character line; lines end in CR LF.
std::string SendReport(int messageType, std::string_view frame);

}  // namespace zb
