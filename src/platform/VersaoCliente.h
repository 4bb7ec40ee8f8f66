#pragma once

#include <cstdint>
#include <optional>
#include <string>

class BibliotecaDinamica;

struct VersaoFicheiro {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;

    // The four numbers in decimal joined by ".".
    std::string texto() const;
};

// The version of a loaded Firebird client library; nothing when it can't be
// read. On Windows, the fixed file-version information of the file; elsewhere
// the client's own version text (the library carries no file version).
std::optional<VersaoFicheiro> LerVersaoCliente(const BibliotecaDinamica& biblioteca);

// "LI-V6.3.11.33637 Firebird 3.0" -> 3.0.11.33637: major and minor from the
// "Firebird X.Y" at the end, release and build from the third and fourth
// dotted numbers after "V".
std::optional<VersaoFicheiro> VersaoDeTextoCliente(const std::string& texto);
