// The shell in a real window (SDL2). The window is the session's input
// driver: the main loop and every nested modal loop (menus, message boxes,
// input boxes, modal forms) wait here for the person's events, which become
// the window system's messages (mouse with capture while a button is held,
// the wheel, double clicks, keys as VB key codes, text as WM_CHAR, files
// dropped onto the tree, the window's keyboard focus coming and going as
// WM_ACTIVATE, WM_KILLFOCUS and WM_SETFOCUS). The picture is composed and shown only when a
// window painted; while nothing happens the loop sleeps in SDL_WaitEvent.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

class Shell;

struct WindowOptions {
  int32_t scale = 1;  // each pixel shown as scale × scale
};

// The scale from $FERNWICK_SCALE, else $GDK_SCALE, else 1 (1 to 4).
int32_t ScaleFromEnvironment();

// Runs the window until the person closes it or chooses File > Exit;
// false with `error` when no window could be made.
bool RunWindow(Shell& shell, const WindowOptions& options, std::string* error);

}  // namespace desktop
