#pragma once

// While it lives the screen shows the default arrow; the cursor shown before
// (an hourglass, say) comes back when it ends.
class CursorSeta {
public:
    CursorSeta();
    ~CursorSeta();
    CursorSeta(const CursorSeta&) = delete;
    CursorSeta& operator=(const CursorSeta&) = delete;
};

// While it lives the screen shows the hourglass (the update run).
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
