#include "receiver/message_table.h"

#include <array>

namespace zb {

namespace {

constexpr std::string_view kKoPassing = "         CS=  KO ";
constexpr std::string_view kKo = "CS=Ko ";

constexpr Item kSm{"Recv : SM=(", 1, 1, "start_byte"};
constexpr Item kCmd{"Cmd=(", 2, 2, "type"};
constexpr Item kDecod{"Decod=(", 3, 3, "decoder"};
constexpr Item kCs{"CS(", -5, -2, "checksum"};
constexpr Item kCr{"CR=(", -1, -1};
constexpr Item kLf{"LF=(", 0, 0};

// Types 80 and 84: byte 3 and bytes 25-26 hidden, the time before the progressive number, no
// CR/LF items.
constexpr Item kPassing[] = {kSm,
                             kCmd,
                             {"AA=(", 4, 4, "year"},
                             {"MM=(", 5, 5, "month"},
                             {"GG=(", 6, 6, "day"},
                             {"HH=(", 7, 7, "hour"},
                             {"MM=(", 8, 8, "minute"},
                             {"SS=(", 9, 9, "second"},
                             {"Time=(", 18, 21, "passing_time"},
                             {"Prg=(", 10, 13, "progressive"},
                             {"TXT=(", 14, 17, "transponder"},
                             {"Rind=(", 22, 23, "redundancies"},
                             {"Bat=(", 24, 24, "battery"},
                             kCs};

constexpr Item kType81[] = {kSm,
                            kCmd,
                            kDecod,
                            {"AA=(", 4, 4, "year"},
                            {"MM=(", 5, 5, "month"},
                            {"GG=(", 6, 6, "day"},
                            {"Ora=(", 7, 7, "hour"},
                            {"Min=(", 8, 8, "minute"},
                            {"Sec=(", 9, 9, "second"},
                            {"Progr=(", 10, 13, "progressive"},
                            // "Dist" and "Seg ant" carry no meaning of their own: keyed by label
                            {"Dist=(", 14, 14, "dist"},
                            {"Umidità=(", 15, 15, "humidity"},
                            {"Segno=(", 16, 16, "temperature_sign"},
                            {"Temp=(", 17, 17, "temperature"},
                            {"Bat=(", 18, 18, "battery"},
                            {"Segno=(", 19, 19, "internal_temperature_sign"},
                            {"Temp int=(", 20, 20, "internal_temperature"},
                            {"Seg ant=(", 21, 21, "seg_ant"},
                            kCs,
                            kCr,
                            kLf};

constexpr Item kType83[] = {kSm, kCmd, kDecod, {"TXT=(", 4, 7, "transponder"}, kCs, kCr, kLf};

constexpr Item kType90[] = {kSm,
                            kCmd,
                            kDecod,
                            {"AA=(", 4, 4, "year"},
                            {"MM=(", 5, 5, "month"},
                            {"GG=(", 6, 6, "day"},
                            {"Ora=(", 7, 7, "hour"},
                            {"Minuti=(", 8, 8, "minute"},
                            {"Secondi=(", 9, 9, "second"},
                            {"Progr=(", 10, 13, "progressive"},
                            {"TXT=(", 14, 17, "transponder"},
                            {"tempo=(", 18, 21, "passing_time"},
                            {"Rind=(", 22, 23, "redundancies"},
                            {"Bat=(", 24, 24, "battery"},
                            {"Vel=(", 25, 26, "speed"},
                            kCs,
                            kCr,
                            kLf};

// Firmware version: the data bytes as text, all but the last one (the byte before the
// checksum).
constexpr Item kType129[] = {
    kSm, kCmd, kDecod, {"Dati=(", 4, -7, "firmware_version", Show::Characters}, kCs, kCr, kLf};

constexpr Item kType130[] = {kSm,
                             kCmd,
                             kDecod,
                             {"Byte totali(", 4, 7, "total_memory"},
                             {"Byte liberi(", 8, 11, "free_memory"},
                             kCs,
                             kCr,
                             kLf};

constexpr Item kType131[] = {kSm, kCmd, kDecod, {"eseguito=(", 4, 4, "executed"}, kCs, kCr, kLf};
constexpr Item kType132[] = {kSm, kCmd, kDecod, {"Eseguito=(", 4, 4, "executed"}, kCs, kCr, kLf};

constexpr Item kType133[] = {kSm,
                             kCmd,
                             kDecod,
                             {"Anno=(", 4, 4, "year"},
                             {"Mese=(", 5, 5, "month"},
                             {"Giorno=(", 6, 6, "day"},
                             {"Settimana=(", 7, 7, "weekday"},
                             {"Ora=(", 8, 8, "hour"},
                             {"Minuti=(", 9, 9, "minute"},
                             {"Secondi=(", 10, 10, "second"},
                             {"Timer(", 11, 14, "timer"},
                             kCs,
                             kCr,
                             kLf};

constexpr Item kHeadOnly[] = {kSm, kCmd, kDecod, kCs, kCr, kLf};
constexpr Item kStatus[] = {kSm, kCmd, kDecod, {"Stato=(", 4, 4, "status"}, kCs, kCr, kLf};

constexpr Item kType137[] = {kSm,
                             kCmd,
                             kDecod,
                             {"Num(", 4, 5, "passing_count"},
                             {"Progr da(", 6, 9, "first_progressive"},
                             {"Progr  a(", 10, 13, "last_progressive"},
                             kCs,
                             kCr,
                             kLf};

constexpr Item kType182[] = {kSm,
                             kCmd,
                             kDecod,
                             {"SwitchSensibilità=(", 4, 4, "sensitivity_switch"},
                             {"LivelloSensibilità=(", 5, 5, "sensitivity_level"},
                             kCs,
                             kCr,
                             kLf};

// Answer to the hardware set-up command: its layout is not published, so every byte between
// the head and the checksum is shown as a number, and given no key.
constexpr Item kType226[] = {kSm, kCmd, kDecod, {"Dati=(", 4, -6, {}, Show::ByteValues},
                             kCs, kCr,  kLf};

constexpr Item kType255[] = {kSm,
                             kCmd,
                             kDecod,
                             {"MSG orig=(", 4, 4, "refused_type"},
                             {"Errore=(", 5, 5, "error_code", Show::ErrorCode},
                             {"Parametro=(", 6, 6, "error_parameter"},
                             kCs,
                             kCr,
                             kLf};

constexpr MessageType kTypes[] = {
    {80, 32, kPassing, kKoPassing, "passing"},
    {81, 27, kType81, kKo, "reading"},
    {83, 13, kType83, kKo, "reading"},
    {84, 32, kPassing, kKoPassing, "passing"},
    {90, 32, kType90, kKo, "passing"},
    {129, kAnyLength, kType129, kKo, "answer to command 01"},
    {130, 17, kType130, kKo, "answer to command 02"},
    {131, 10, kType131, kKo, "answer to command 03"},
    {132, 10, kType132, kKo, "answer to command 04"},
    {133, 20, kType133, kKo, "answer to command 05"},
    {134, 9, kHeadOnly, kKo, "answer to command 06"},
    {135, 10, kStatus, kKo, "answer to command 07"},
    {136, 10, kStatus, kKo, "answer to command 08"},
    {137, 19, kType137, kKo, "answer to command 09"},
    {138, 10, kStatus, kKo, "answer to command 10"},
    {139, 10, kStatus, kKo, "answer to command 11"},
    {140, 10, kStatus, kKo, "answer to command 12"},
    {141, 10, kStatus, kKo, "answer to command 13"},
    {142, 10, kStatus, kKo, "answer to command 14"},
    {143, 10, kStatus, kKo, "answer to command 15"},
    {144, 10, kStatus, kKo, "answer to command 16"},
    {145, 10, kStatus, kKo, "answer to command 17"},
    {146, 10, kStatus, kKo, "answer to command 18"},
    {147, 10, kStatus, kKo, "answer to command 19"},
    {178, 10, kStatus, kKo, "answer to command 50"},
    {179, 10, kStatus, kKo, "answer to command 51"},
    {181, 10, kStatus, kKo, "answer to command 53"},
    {182, 11, kType182, kKo, "answer to command 54"},
    {183, 10, kStatus, kKo, "answer to command 55"},
    {226, kAnyLength, kType226, kKo, "answer to command 98"},
    {227, 10, kStatus, kKo, "answer to command 99"},
    {255, 12, kType255, kKo, "error report"},
};

constexpr std::string_view kErrorTexts[] = {
    "",
    "  CheckSum errato",
    "  id mess. sconosciuto",
    "  LL messaggio errata",
    "  parametro obb mancante",
    "  valore param fuori range",
};

// Byte 2 -> entry of kTypes, -1 when the value is not a recognised type.
constexpr std::array<signed char, 256> BuildIndex() {
    std::array<signed char, 256> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        index[static_cast<std::size_t>(kTypes[i].type)] = static_cast<signed char>(i);
    return index;
}

constexpr std::array<signed char, 256> kIndex = BuildIndex();

}  // namespace

const MessageType* FindMessageType(unsigned char type) {
    int at = kIndex[type];
    return at < 0 ? nullptr : &kTypes[at];
}

std::span<const MessageType> MessageTypes() {
    return kTypes;
}

std::string_view ErrorText(unsigned code) {
    return code < std::size(kErrorTexts) ? kErrorTexts[code] : std::string_view{};
}

}  // namespace zb
