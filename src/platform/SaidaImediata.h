#pragma once

// Ends the process at once with `estado`, after flushing the C streams: no
// exit handler runs, nor, on Windows, any library's detach. ExitProcess kills
// the other threads first and then runs those detaches, and one (Qt's, for
// a thread it did not start) can wait on a lock a killed thread held.
[[noreturn]] void SairImediatamente(int estado);
