#pragma once
// Toolbar and window icons of the calculation program, drawn in code at
// 48 x 48 pixels so that they scale with the toolbar and need no files.
#include <QIcon>

namespace quelta {

inline constexpr int kToolbarIconSize = 48;

// The toolbar picture of a command id; a plain frame for ids without one.
QIcon CommandIcon(int id);
// The program's own icon (window and About box).
QIcon ProgramIcon();

} // namespace quelta
