#pragma once

// Ends the process with the status given, once its work is done and its
// output written. With no attachment open, without the client library's
// shutdown at exit: after a remote attachment it sleeps 50 ms and then has
// nothing left to close. With one open, through exit(), which runs it.
[[noreturn]] void TerminarProcesso(int estado);
