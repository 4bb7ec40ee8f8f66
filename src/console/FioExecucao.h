#pragma once

#include <functional>

// Runs `trabalho` on a thread of its own, to its end, while the calling
// thread waits for it and calls `enquantoEspera` every 50 ms meanwhile: a
// run's blocking calls wait there, and the caller stays free to take a
// termination signal and act on it even when the server never answers.
// Raises, on the calling thread, whatever `trabalho` raised. `enquantoEspera`
// raises nothing, and may end the program instead of returning.
void ExecutarNumFio(const std::function<void()>& trabalho, const std::function<void()>& enquantoEspera);
