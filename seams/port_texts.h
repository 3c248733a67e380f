#pragma once

// What a serial port says when it refuses something; shown to the operator after
// "porta COMn (device): ". Every implementation of the port speaks with these words.

namespace zb::port_text {

inline constexpr const char* kNoDevice = "nessun dispositivo seriale associato a questo numero";
inline constexpr const char* kNotFound = "dispositivo inesistente";
inline constexpr const char* kInUse = "porta già in uso";
inline constexpr const char* kDenied = "accesso al dispositivo negato (permessi insufficienti)";
inline constexpr const char* kOpenFailed = "impossibile aprire il dispositivo";
inline constexpr const char* kUnsupported = "impostazioni non supportate dal dispositivo";
inline constexpr const char* kAlreadyOpen = "la porta è già aperta";
inline constexpr const char* kNotOpen = "la porta non è aperta";
inline constexpr const char* kGone = "dispositivo scollegato o non più raggiungibile, porta chiusa";
inline constexpr const char* kWriteRefused = "scrittura rifiutata dal dispositivo";
inline constexpr const char* kNumberWhileOpen = "il numero di porta si cambia solo a porta chiusa";
inline constexpr const char* kBadNumber = "numero di porta non valido (ammessi da 1 a 255)";
inline constexpr const char* kDataBits = "4 bit di dati non supportati (ammessi da 5 a 8)";
inline constexpr const char* kStopBits = "1.5 bit di stop non supportati su questo sistema";
inline constexpr const char* kSettingsRefused = "impostazioni non accettate dal dispositivo";
inline constexpr const char* kFlowRange = "controllo di flusso non valido (ammessi da 0 a 3)";
inline constexpr const char* kFlowRefused = "controllo di flusso non accettato dal dispositivo";
inline constexpr const char* kFlowBoth =
    "controllo di flusso Xon/Xoff insieme a RTS/CTS non disponibile su questo sistema";
inline constexpr const char* kDtr = "la linea DTR non è comandabile su questo dispositivo";
inline constexpr const char* kInputLen = "lunghezza di lettura non valida";

}  // namespace zb::port_text
