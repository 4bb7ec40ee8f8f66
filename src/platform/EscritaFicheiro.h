#pragma once

#include <filesystem>
#include <string_view>

// One file open for writing, closed with the object. Every failure raises
// std::system_error with the system's code.
class EscritaFicheiro {
public:
    enum class Modo {
        // Made new: opens nothing that is there, a link included.
        Novo,
        // A character device or a FIFO written where it is, neither made nor
        // truncated, a link to it followed; anything else is refused
        // (std::errc::wrong_protocol_type). A FIFO that nobody reads fails at
        // once (std::errc::no_such_device_or_address) rather than waiting.
        NoLugar,
    };

    EscritaFicheiro(const std::filesystem::path& caminho, Modo modo);
    ~EscritaFicheiro();
    EscritaFicheiro(const EscritaFicheiro&) = delete;
    EscritaFicheiro& operator=(const EscritaFicheiro&) = delete;

    // Every byte, or an error: a short write (a full disk, a file-size
    // limit) is one.
    void Escrever(std::string_view bytes);
    // On the disk (nothing for a device or a FIFO), then closed.
    void Fechar();

private:
#ifdef _WIN32
    void* ficheiro_;
#else
    int descritor_;
#endif
};
