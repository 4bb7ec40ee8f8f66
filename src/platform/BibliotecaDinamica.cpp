#include "platform/BibliotecaDinamica.h"

#include <cfenv>
#include <cstdint>
#include <iterator>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

BibliotecaDinamica::BibliotecaDinamica(const std::string& nome) : nome_(nome)
{
    std::fenv_t ambiente;
    std::fegetenv(&ambiente);
#ifdef _WIN32
    HMODULE modulo = LoadLibraryA(nome.c_str());
    // Handles below 32 are the old way of reporting a failure.
    if (reinterpret_cast<std::uintptr_t>(modulo) < 32) {
        erroCarga_ = "LoadLibrary falhou com o erro " + std::to_string(GetLastError());
        modulo = nullptr;
    }
    modulo_ = modulo;
#else
    modulo_ = dlopen(nome.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (modulo_ == nullptr) {
        const char* razao = dlerror();
        erroCarga_ = razao ? razao : "dlopen falhou";
    }
#endif
    // Whatever the library's start-up code did to the floating-point
    // settings must not last: they are the program's.
    std::fesetenv(&ambiente);
}

BibliotecaDinamica::~BibliotecaDinamica()
{
    descarregar();
}

BibliotecaDinamica::BibliotecaDinamica(BibliotecaDinamica&& outra) noexcept
    : nome_(std::move(outra.nome_)), erroCarga_(std::move(outra.erroCarga_)),
      modulo_(std::exchange(outra.modulo_, nullptr))
{
}

BibliotecaDinamica& BibliotecaDinamica::operator=(BibliotecaDinamica&& outra) noexcept
{
    if (this != &outra) {
        descarregar();
        nome_ = std::move(outra.nome_);
        erroCarga_ = std::move(outra.erroCarga_);
        modulo_ = std::exchange(outra.modulo_, nullptr);
    }
    return *this;
}

void* BibliotecaDinamica::simbolo(const char* nome) const
{
    if (modulo_ == nullptr)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(modulo_), nome));
#else
    return dlsym(modulo_, nome);
#endif
}

std::string BibliotecaDinamica::caminho() const
{
    if (modulo_ == nullptr)
        return {};
#ifdef _WIN32
    wchar_t largo[32768];
    const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(modulo_), largo, static_cast<DWORD>(std::size(largo)));
    if (n == 0 || n >= std::size(largo))
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, largo, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string texto(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, largo, static_cast<int>(n), texto.data(), bytes, nullptr, nullptr);
    return texto;
#else
    link_map* mapa = nullptr;
    if (dlinfo(modulo_, RTLD_DI_LINKMAP, &mapa) != 0 || mapa == nullptr || mapa->l_name == nullptr)
        return {};
    return mapa->l_name;
#endif
}

void BibliotecaDinamica::descarregar() noexcept
{
    if (modulo_ == nullptr)
        return;
    // An error while unloading is of no use to anyone: ignored.
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(modulo_));
#else
    dlclose(modulo_);
#endif
    modulo_ = nullptr;
}
