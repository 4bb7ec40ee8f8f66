#pragma once

#include <cstdint>
#include <filesystem>

// What a name leads to, and which file it is: on Linux the device and inode,
// on Windows the volume's serial number and the file's index, so that two
// names of one file (a hard link, "./", "//") compare equal.
enum class TipoFicheiro { Ausente, Regular, Pasta, Ligacao, Caracteres, Fifo, Blocos, Outro };

struct EstadoFicheiro {
    TipoFicheiro tipo = TipoFicheiro::Ausente;
    std::uint64_t tamanho = 0;
    std::uint64_t volume = 0;
    std::uint64_t indice = 0;

    // Both exist and are one file.
    bool MesmoFicheiro(const EstadoFicheiro& outro) const;
};

// The name itself: a symbolic link (on Windows a reparse point) is Ligacao.
// Nothing that can't be looked at is Ausente.
EstadoFicheiro EstadoDoNome(const std::filesystem::path& caminho);
// What the name leads to, links followed.
EstadoFicheiro EstadoDoAlvo(const std::filesystem::path& caminho);
