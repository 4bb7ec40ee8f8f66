#pragma once

#include <Qt>

// While it lives the screen shows the given cursor (the arrow while a box
// waits, the hourglass during the update run); the cursor shown before
// comes back when it ends, so the guards nest.
class CursorTemporario {
public:
    explicit CursorTemporario(Qt::CursorShape forma);
    ~CursorTemporario();
    CursorTemporario(const CursorTemporario&) = delete;
    CursorTemporario& operator=(const CursorTemporario&) = delete;
};
