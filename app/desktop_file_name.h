#pragma once

#include <QString>

namespace app {

// The id of the installed menu entry (without ".desktop"). Desktops match the
// window to its entry, and so to its name and icon, by this id: the Wayland
// app id, and on X11 the window's desktop-file properties.
QString DesktopFileName();

}  // namespace app
