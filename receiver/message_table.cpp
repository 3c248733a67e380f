#include "receiver/message_table.h"

#include <array>

namespace zb {

namespace {

constexpr std::string_view kKoPassing = "         CS=  KO ";
constexpr std::string_view kKo = "CS=Ko ";

constexpr Item kSm{"Recv : SM=(", 1, 1};
constexpr Item kCmd{"Cmd=(", 2, 2};
constexpr Item kDecod{"Decod=(", 3, 3};
constexpr Item kCs{"CS(", -5, -2};
constexpr Item kCr{"CR=(", -1, -1};
constexpr Item kLf{"LF=(", 0, 0};

// Types 80 and 84: byte 3 and bytes 25-26 hidden, the time before the progressive number, no
// CR/LF items.
constexpr Item kPassing[] = {kSm,
                             kCmd,
                             {"AA=(", 4, 4},
                             {"MM=(", 5, 5},
                             {"GG=(", 6, 6},
                             {"HH=(", 7, 7},
                             {"MM=(", 8, 8},
                             {"SS=(", 9, 9},
                             {"Time=(", 18, 21},
                             {"Prg=(", 10, 13},
                             {"TXT=(", 14, 17},
                             {"Rind=(", 22, 23},
                             {"Bat=(", 24, 24},
                             kCs};

constexpr Item kType81[] = {kSm,
                            kCmd,
                            kDecod,
                            {"AA=(", 4, 4},
                            {"MM=(", 5, 5},
                            {"GG=(", 6, 6},
                            {"Ora=(", 7, 7},
                            {"Min=(", 8, 8},
                            {"Sec=(", 9, 9},
                            {"Progr=(", 10, 13},
                            {"Dist=(", 14, 14},
                            {"Umidità=(", 15, 15},
                            {"Segno=(", 16, 16},
                            {"Temp=(", 17, 17},
                            {"Bat=(", 18, 18},
                            {"Segno=(", 19, 19},
                            {"Temp int=(", 20, 20},
                            {"Seg ant=(", 21, 21},
                            kCs,
                            kCr,
                            kLf};

constexpr Item kType83[] = {kSm, kCmd, kDecod, {"TXT=(", 4, 7}, kCs, kCr, kLf};

constexpr Item kType90[] = {kSm,
                            kCmd,
                            kDecod,
                            {"AA=(", 4, 4},
                            {"MM=(", 5, 5},
                            {"GG=(", 6, 6},
                            {"Ora=(", 7, 7},
                            {"Minuti=(", 8, 8},
                            {"Secondi=(", 9, 9},
                            {"Progr=(", 10, 13},
                            {"TXT=(", 14, 17},
                            {"tempo=(", 18, 21},
                            {"Rind=(", 22, 23},
                            {"Bat=(", 24, 24},
                            {"Vel=(", 25, 26},
                            kCs,
                            kCr,
                            kLf};

// Firmware version: the data bytes as text, all but the last one (the byte before the
// checksum).
constexpr Item kType129[] = {kSm, kCmd, kDecod, {"Dati=(", 4, -7, Show::Characters}, kCs, kCr, kLf};

constexpr Item kType130[] = {kSm, kCmd, kDecod, {"Byte totali(", 4, 7}, {"Byte liberi(", 8, 11},
                             kCs, kCr,  kLf};

constexpr Item kType131[] = {kSm, kCmd, kDecod, {"eseguito=(", 4, 4}, kCs, kCr, kLf};
constexpr Item kType132[] = {kSm, kCmd, kDecod, {"Eseguito=(", 4, 4}, kCs, kCr, kLf};

constexpr Item kType133[] = {kSm,
                             kCmd,
                             kDecod,
                             {"Anno=(", 4, 4},
                             {"Mese=(", 5, 5},
                             {"Giorno=(", 6, 6},
                             {"Settimana=(", 7, 7},
                             {"Ora=(", 8, 8},
                             {"Minuti=(", 9, 9},
                             {"Secondi=(", 10, 10},
                             {"Timer(", 11, 14},
                             kCs,
                             kCr,
                             kLf};

constexpr Item kHeadOnly[] = {kSm, kCmd, kDecod, kCs, kCr, kLf};
constexpr Item kStatus[] = {kSm, kCmd, kDecod, {"Stato=(", 4, 4}, kCs, kCr, kLf};

constexpr Item kType137[] = {
    kSm, kCmd, kDecod, {"Num(", 4, 5}, {"Progr da(", 6, 9}, {"Progr  a(", 10, 13}, kCs, kCr, kLf};

constexpr Item kType182[] = {
    kSm, kCmd, kDecod, {"SwitchSensibilità=(", 4, 4}, {"LivelloSensibilità=(", 5, 5},
    kCs, kCr,  kLf};

// Answer to the hardware set-up command: its layout is not published, so every byte between
// the head and the checksum is shown as a number.
constexpr Item kType226[] = {kSm, kCmd, kDecod, {"Dati=(", 4, -6, Show::ByteValues}, kCs, kCr, kLf};

constexpr Item kType255[] = {kSm,
                             kCmd,
                             kDecod,
                             {"MSG orig=(", 4, 4},
                             {"Errore=(", 5, 5, Show::ErrorCode},
                             {"Parametro=(", 6, 6},
                             kCs,
                             kCr,
                             kLf};

constexpr MessageType kTypes[] = {
    {80, 32, kPassing, kKoPassing}, {81, 27, kType81, kKo},   {83, 13, kType83, kKo},
    {84, 32, kPassing, kKoPassing}, {90, 32, kType90, kKo},   {129, kAnyLength, kType129, kKo},
    {130, 17, kType130, kKo},       {131, 10, kType131, kKo}, {132, 10, kType132, kKo},
    {133, 20, kType133, kKo},       {134, 9, kHeadOnly, kKo}, {135, 10, kStatus, kKo},
    {136, 10, kStatus, kKo},        {137, 19, kType137, kKo}, {138, 10, kStatus, kKo},
    {139, 10, kStatus, kKo},        {140, 10, kStatus, kKo},  {141, 10, kStatus, kKo},
    {142, 10, kStatus, kKo},        {143, 10, kStatus, kKo},  {144, 10, kStatus, kKo},
    {145, 10, kStatus, kKo},        {146, 10, kStatus, kKo},  {147, 10, kStatus, kKo},
    {178, 10, kStatus, kKo},        {179, 10, kStatus, kKo},  {181, 10, kStatus, kKo},
    {182, 11, kType182, kKo},       {183, 10, kStatus, kKo},  {226, kAnyLength, kType226, kKo},
    {227, 10, kStatus, kKo},        {255, 12, kType255, kKo},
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
