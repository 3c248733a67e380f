#include "commands/catalogue.h"

#include <algorithm>
#include <map>

namespace zb {
namespace {

const std::map<int, const char*>& Captions() {
    static const std::map<int, const char*> captions = {
        {1, "01 Versione firmware"},
        {2, "02 Memoria disponibile"},
        {3, "03 Imposta data e ora"},
        {4, "04 Beep"},
        {5, "05 Consulta data e ora"},
        {6, "06 Imposta id decoder"},
        {7, "07 Reset timer"},
        {8, "08 Reset memoria"},
        {9, "09 Interroga transiti"},
        {10, "10 Rimanda passaggio"},
        {11, "11 Invio automatico"},
        {12, "12 Sospende invio"},
        {13, "13 Ridondanze"},
        {14, "14 Rilascio transiti"},
        {15, "15 Larghezza antenna"},
        {16, "16 Start cronometraggio"},
        {17, "17 Stop cronometraggio"},
        {18, "18 Parametri fotocellula "},
        {19, "19 Modalità lavoro (Relativa assoluta)"},
        {23, "DTR"},
        {50, "50 Commitment cache"},
        {51, "51 Autostart"},
        {52, "52 Transito manuale"},
        {53, "53 Impostazione sensibilità"},
        {54, "54 Interroga sensibilità"},
        {55, "55 Reset GPS"},
        {98, "98 Setup hardware"},
        {99, "99 Protocollo"},
        {100, "Set Up default"},
    };
    return captions;
}

}  // namespace

const std::vector<int>& CommandIndexes() {
    static const std::vector<int> indexes = [] {
        std::vector<int> all;
        for (const auto& [index, caption] : Captions()) all.push_back(index);
        return all;
    }();
    return indexes;
}

bool HasButton(int index) { return Captions().count(index) != 0; }

const char* TabCaption(int index) {
    auto found = Captions().find(index);
    return found == Captions().end() ? "" : found->second;
}

StepResult RunCommandStep(Console&, int) {
    // Commands without parameters have no step of their own.
    return StepResult::SendFrame;
}

}  // namespace zb
