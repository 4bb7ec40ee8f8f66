#pragma once

// After the application object has taken the environment's locale: when
// its characters are not UTF-8 (a scheduled run, a service, LANG unset),
// they become so. The client turns the UTF-8 file names it is sent into
// the locale's characters, and in plain C an accented path cannot open.
// Nothing on Windows, whose client keeps the ANSI code page.
void UsarCaracteresUtf8();
