#include "commands/catalogue.h"

#include <algorithm>

#include "commands/dtr_pulses.h"
#include "commands/hardware_setup.h"
#include "commands/setup_batch.h"
#include "protocol/frame.h"

namespace zb {
namespace {

// Work of a command besides its prompts.
enum class Special {
    None,
    Clock,          // 03: seven bytes from the PC's clock
    NewDecoder,     // 06: the accepted number becomes IdDecoder
    GpsNotice,      // 55: the "gps" notice first
    DtrPulses,      // 23: pulses the DTR line, sends no frame
    HardwareSetup,  // 98: four bytes from the set-up fields
    SetupBatch,     // 100: the eight frames of the default set-up
};

struct CommandEntry {
    int index;
    const char* caption;
    Special special;
    std::vector<PromptEntry> prompts;
};

using R = Reading;
using F = Fallback;

const std::vector<CommandEntry>& Catalogue() {
    static const std::vector<CommandEntry> catalogue = {
        {1, "01 Versione firmware", Special::None, {}},
        {2, "02 Memoria disponibile", Special::None, {}},
        {3, "03 Imposta data e ora", Special::Clock, {}},
        {4,
         "04 Beep",
         Special::None,
         {{"4a", "Inserire la frequenza (1220 a 5100 hertz)", "1500", R::Number, 2, F::DropAll},
          {"4b", "Inserire la durata del beep (10ms a 1000ms - 0 beep disabilitato)", "200",
           R::Number, 2, F::DropAll},
          {"4c", "Inserire la pausa tra un invio e l'altro (10ms a 2000ms)", "200", R::Number, 2,
           F::DropAll}}},
        {5, "05 Consulta data e ora", Special::None, {}},
        {6,
         "06 Imposta id decoder",
         Special::NewDecoder,
         {{"6", "Inserire il nuovo numero del decoder con cui si vuole operare.  (0 a 250)", "100",
           R::DecoderNumber, 1, F::AskAgain}}},
        {7, "07 Reset timer", Special::None, {}},
        {8, "08 Reset memoria", Special::None, {}},
        {9, "09 Interroga transiti", Special::None, {}},
        {10,
         "10 Rimanda passaggio",
         Special::None,
         {{"10a", "Inserire il progressivo da rimandare.", "0", R::Number, 4, F::DropAll},
          {"10b", "Inserire il numero dei transiti da rimandare. ", "0", R::Number, 2, F::DropAll},
          {"10c",
           "Tipo messaggio da generare. 0 = msg 20  1 = msg 30",
           "0",
           R::NumericMatch,
           1,
           F::DropAll,
           {0, 1},
           F::DropAll}}},
        {11, "11 Invio automatico", Special::None, {}},
        {12, "12 Sospende invio", Special::None, {}},
        {13,
         "13 Ridondanze",
         Special::None,
         {{"13", "Inserire il numero delle rindondanze. 0 to 10", "3", R::Number, 1, F::DropAll}}},
        {14,
         "14 Rilascio transiti",
         Special::None,
         {{"14", "Inserire il tempo minimo per rilascio transito. 0 to 2000", "250", R::Number, 2,
           F::DropAll}}},
        {15,
         "15 Larghezza antenna",
         Special::None,
         {{"15", "Inserire la larghezza della antenna. 0 to 2000", "600", R::Number, 2,
           F::DropAll}}},
        {16,
         "16 Start cronometraggio",
         Special::None,
         {{"16",
           "Inserire flag se memorizzare i dati in memoria. 1=si 0=no",
           "1",
           R::TextMatch,
           1,
           F::AskAgain,
           {1, 2},
           F::AskAgain}}},
        {17, "17 Stop cronometraggio", Special::None, {}},
        {18,
         "18 Parametri fotocellula ",
         Special::None,
         {{"18a", "Tempo minimo interruzione fotocellula (10~1000 0=disattiva fotocellula).", "0",
           R::Number, 2, F::DropAll},
          {"18b", "Tempo di attesa prima di ritornare a leggere lo stato (100~3000)", "100",
           R::Number, 2, F::DropAll},
          {"18c", "Tipo contatto. 0=normalmente aperto   1=normalmente chiuso", "0", R::Number, 1,
           F::DropAll},
          {"18d", "Identificativo fotocellula da impostare.  1=fotocellula 1   2=fotocellula 2",
           "1", R::Number, 1, F::DropAll}}},
        {19,
         "19 Modalità lavoro (Relativa assoluta)",
         Special::None,
         {{"19", "Modalità lavoro  0=relativa(vecchio modo)  1=assoluta (millisecondi 0-999)", "1",
           R::Number, 2, F::DropAll}}},
        {23, "DTR", Special::DtrPulses, {}},
        {50, "50 Commitment cache", Special::None, {}},
        {51,
         "51 Autostart",
         Special::None,
         {{"51",
           "Inserire tipo di Autostart da impostare. \r\n"
           "0=non memorizzare transiti all'accensione. \r\n"
           "99=memorizza automaticamente i transiti all'accensione.",
           "0", R::Number, 1, F::DropAll}}},
        {52, "52 Transito manuale", Special::None, {}},
        {53,
         "53 Impostazione sensibilità",
         Special::None,
         {{"53a",
           "Inserire impostazione switch sensibilità. 0=minima (aperto)  1=massima (chiuso)",
           "1",
           R::NumericMatch,
           1,
           F::LeaveOut,
           {0, 1},
           F::AskAgain},
          {"53b",
           "Inserire il livello di sensibilità. 1=sensibilità minima 5=sensibilità massima",
           "1",
           R::NumericMatch,
           1,
           F::LeaveOut,
           {1, 2, 3, 4, 5},
           F::AskAgain}}},
        {54, "54 Interroga sensibilità", Special::None, {}},
        {55, "55 Reset GPS", Special::GpsNotice, {}},
        {98, "98 Setup hardware", Special::HardwareSetup, {}},
        {99,
         "99 Protocollo",
         Special::None,
         {{"99", "Inserire tipo di protocollo da utilizzare. 0=Zb 50=vecchio protocollo Zb per dll",
           "0", R::Number, 1, F::DropAll}}},
        {100, "Set Up default", Special::SetupBatch, {}},
    };
    return catalogue;
}

const CommandEntry* Find(int index) {
    const auto& all = Catalogue();
    auto found = std::find_if(all.begin(), all.end(),
                              [index](const CommandEntry& entry) { return entry.index == index; });
    return found == all.end() ? nullptr : &*found;
}

// Walks the command's prompts; the parameters go into the frame only when no prompt dropped
// them all.
void AskParameters(Console& c, const CommandEntry& entry) {
    std::string parameters;
    for (const PromptEntry& prompt : entry.prompts) {
        FieldAnswer field = AskField(c, prompt);
        if (field.outcome == FieldAnswer::Outcome::DropAll) return;
        if (field.outcome == FieldAnswer::Outcome::Append) parameters += field.bytes;
    }
    c.state.MsgInvio += parameters;
    if (entry.special == Special::NewDecoder) c.state.IdDecoder = parameters;
}

}  // namespace

const std::vector<int>& CommandIndexes() {
    static const std::vector<int> indexes = [] {
        std::vector<int> all;
        for (const CommandEntry& entry : Catalogue()) all.push_back(entry.index);
        return all;
    }();
    return indexes;
}

bool HasButton(int index) {
    return Find(index) != nullptr;
}

bool SendsNoFrame(int index) {
    const CommandEntry* entry = Find(index);
    return entry && entry->special == Special::DtrPulses;
}

bool ReadsSetupFields(int index) {
    const CommandEntry* entry = Find(index);
    return entry && entry->special == Special::HardwareSetup;
}

const char* TabCaption(int index) {
    const CommandEntry* entry = Find(index);
    return entry ? entry->caption : "";
}

const std::vector<PromptEntry>& CommandPrompts(int index) {
    static const std::vector<PromptEntry> none;
    const CommandEntry* entry = Find(index);
    return entry ? entry->prompts : none;
}

std::string ClockParameters(const DateTime& now) {
    std::string bytes;
    for (int field :
         {now.year % 100, now.month, now.day, now.weekday, now.hour, now.minute, now.second})
        bytes += Byte(field);
    return bytes;
}

StepResult RunCommandStep(Console& c, int index) {
    const CommandEntry* entry = Find(index);
    if (!entry) return StepResult::SendFrame;
    switch (entry->special) {
        case Special::DtrPulses:
            RunDtrPulses(c);
            return StepResult::HandlerDone;
        case Special::SetupBatch:
            RunSetupBatch(c);
            return StepResult::HandlerDone;
        case Special::HardwareSetup:
            return AppendHardwareSetup(c) ? StepResult::SendFrame : StepResult::HandlerDone;
        case Special::Clock:
            c.state.MsgInvio += ClockParameters(c.clock.Now());
            break;
        case Special::GpsNotice:
            c.op.MessageBox("gps", kAppTitle, Operator::Icon::None);
            break;
        case Special::None:
        case Special::NewDecoder:
            break;
    }
    AskParameters(c, *entry);
    return StepResult::SendFrame;
}

}  // namespace zb
