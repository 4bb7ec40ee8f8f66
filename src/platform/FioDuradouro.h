#pragma once

#include <chrono>
#include <functional>

// Runs `trabalho` on a thread of its own, as std::thread would, but on one
// of the process's lasting threads, which outlive every run and are reused:
// none ever ends before the process does. Under MinGW a thread's emulated
// TLS is freed before its thread_local objects are destroyed, so their
// destructors (Qt's regular-expression JIT stack among them) read freed
// memory as the thread ends and fault in some runs. What a run leaves in
// its thread's thread_locals, a later run there finds.
// `trabalho` raises nothing (as with std::thread, what escapes it ends the
// program).
class FioDuradouro {
public:
    explicit FioDuradouro(std::function<void()> trabalho);
    ~FioDuradouro();
    FioDuradouro(const FioDuradouro&) = delete;
    FioDuradouro& operator=(const FioDuradouro&) = delete;

    // Waits for `trabalho` to end; again, returns at once.
    void Juntar();
    // The same for at most `limite`: false when it has not ended by then.
    bool Juntar(std::chrono::milliseconds limite);

    struct Lugar;

private:
    Lugar* lugar_;
};
