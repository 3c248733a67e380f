#include "protocol/send_report.h"

#include "protocol/codec.h"
#include "protocol/text.h"

namespace zb {
namespace {

// 1-based position; a position outside the frame reads as 0.
int At(std::string_view frame, long position) {
    if (position < 1 || position > static_cast<long>(frame.size())) return 0;
    return static_cast<unsigned char>(frame[position - 1]);
}

// Positions first..last (1-based) read as one big-endian number; missing bytes are left out.
double Range(std::string_view frame, long first, long last) {
    if (first < 1) first = 1;
    if (last > static_cast<long>(frame.size())) last = static_cast<long>(frame.size());
    if (last < first) return 0;
    return BytesValue(frame.substr(first - 1, last - first + 1));
}

struct TypeLine {
    const char* label;
    int first;
    int last;  // equal to first for a single byte read as its value
    bool asRange;
};

struct TypeLines {
    int type;
    std::vector<TypeLine> lines;
};

const std::vector<TypeLines>& Table() {
    static const std::vector<TypeLines> table = {
        {3,
         {{"Anno=(", 4, 4, false},
          {"Mese=(", 5, 5, false},
          {"Giorno=(", 6, 6, false},
          {"Settimana=(", 7, 7, false},
          {"Ore=(", 8, 8, false},
          {"Minuti=(", 9, 9, false},
          {"Secondi=(", 10, 10, false}}},
        {4, {{"Frequenza=(", 4, 5, true}, {"Durata=(", 6, 7, true}, {"Pausa=(", 8, 9, true}}},
        {6, {{"Id nuovo=(", 4, 4, false}}},
        {10,
         {{"Progressivo=(", 4, 7, true},
          {"n° transiti=(", 8, 9, true},
          {"Tipo msg=(", 10, 10, true}}},
        {13, {{"Rindondanze=(", 4, 4, false}}},
        {14, {{"Tempo rilascio=(", 4, 5, true}}},
        {15, {{"Larghezza antenna=(", 4, 5, true}}},
        {16, {{"Memorizza=(", 4, 4, false}}},
        {18,
         {{"Tempo interruzione=(", 4, 5, true},
          {"Tempo attesa=(", 6, 7, true},
          {"Tipo contatto=(", 8, 8, true},
          {"id fotocellula=(", 9, 9, true}}},
        {19, {{"Modalità di lavoro (0=relativa 1=assoluta)=(", 4, 5, true}}},
        {51, {{"Autostart=(", 4, 4, false}}},
        {99, {{"Protocollo=(", 4, 4, false}}},
    };
    return table;
}

}  // namespace

std::string ByteList(std::string_view frame) {
    std::string list;
    list.reserve(frame.size() * 6);
    for (char c : frame) {
        list += '(';
        list += std::to_string(static_cast<unsigned char>(c));
        list += ") ";
    }
    return list;
}

std::string SendLine(const std::string& date, const std::string& time, std::string_view frame) {
    return date + " " + time + " : Send : " + ByteList(frame);
}

std::string ReportHeader(int messageType, std::string_view frame) {
    return "Tipo Messaggio inviato = " + std::to_string(messageType) + "       " +
           "Lunghezza messaggio inviato = " + std::to_string(frame.size()) + "       " +
           ByteList(frame);
}

std::vector<std::string> BreakdownLines(int messageType, std::string_view frame) {
    const long n = static_cast<long>(frame.size());
    auto one = [&](long position) { return std::to_string(At(frame, position)); };
    std::vector<std::string> lines;
    lines.push_back("StartMessage=(" + one(1) + ") ");
    lines.push_back("Comando=(" + one(2) + ") ");
    lines.push_back("Reader=(" + one(3) + ") ");
    for (const TypeLines& entry : Table()) {
        if (entry.type != messageType) continue;
        for (const TypeLine& line : entry.lines) {
            std::string value =
                line.asRange ? Dec(Range(frame, line.first, line.last)) : one(line.first);
            lines.push_back(line.label + value + ") ");
        }
    }
    lines.push_back("CheckSum=(" + one(n - 5) + ") " + " (" + one(n - 4) + ") " + " (" +
                    one(n - 3) + ") " + " (" + one(n - 2) + ") ");
    lines.push_back("CheckSum valore assoluto=(" + Dec(Range(frame, n - 5, n - 2)) + ")");
    lines.push_back("EndMessage=(" + one(n - 1) + ") " + " (" + one(n) + ") ");
    return lines;
}

std::string CharacterLine(std::string_view frame) {
    std::string line;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        line += ':';
        line += VisibleText(frame.substr(i, 1));
    }
    return line;
}

std::string SendReport(int messageType, std::string_view frame) {
    std::string report = "\r\n" + ReportHeader(messageType, frame) + "\r\n";
    report += "\r\n";
    bool first = true;
    for (const std::string& line : BreakdownLines(messageType, frame)) {
        if (!first) report += "\r\n";
        report += line;
        first = false;
    }
    report += "\r\n";
    report += "\r\n" + CharacterLine(frame) + "\r\n";
    return report;
}

}  // namespace zb
