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

// A port on a network address, tcp://HOST:PORT.
inline constexpr const char* kTcpNoPort = "porta TCP mancante (atteso tcp://HOST:PORTA)";
inline constexpr const char* kTcpPortRange = "porta TCP non valida (ammesse da 1 a 65535)";
inline constexpr const char* kTcpBadAddress =
    "indirizzo di rete non valido (atteso tcp://HOST:PORTA, IPv6 tra parentesi quadre)";
inline constexpr const char* kTcpHostNotFound = "nome host non trovato";
inline constexpr const char* kTcpRefused =
    "connessione rifiutata (nessun servizio in ascolto su quella porta)";
inline constexpr const char* kTcpNoAnswer = "nessuna risposta entro il tempo di attesa";
inline constexpr const char* kTcpConnectFailed = "connessione non riuscita";
inline constexpr const char* kTcpLost = "connessione chiusa o interrotta dal server, porta chiusa";

}  // namespace zb::port_text
