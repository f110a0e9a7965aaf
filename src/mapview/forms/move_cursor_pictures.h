#pragma once
// The 45 move cursors (101 to 145), drawn once for the program: a crosshair
// for a legal move, a cross for a refused one, the sea-section digits for a
// sea area, "E" in red where the enemy may intercept, "X" for the extended
// range of naval air. Our own pictures, named as the cursors are.

#include <QCursor>

namespace veltrana {

// The screen cursor for a map area's cursor value: the move cursors from
// the set made once, the hand pointer for -21, the arrow otherwise.
QCursor MapAreaCursor(int Cursor);

}  // namespace veltrana
