#pragma once

// True where a window needs a display named in the environment (X11 or
// Wayland) and none is, nor a Qt platform chosen in QT_QPA_PLATFORM: Qt
// would then abort with its own message in English.
bool FaltaEcra();
