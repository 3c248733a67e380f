#pragma once

// What a network port (tcp://HOST:PORT) says when it refuses something or loses its
// connection; shown to the operator after "porta COMn (tcp://HOST:PORT): ", as the serial
// port's own texts are.

namespace zb::port_text {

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
