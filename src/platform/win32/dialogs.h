// The services a person answers: message boxes, input boxes, the beep, and
// keystrokes sent to the active window. Each goes through the session's
// driver (UserDriver), so tests script the answers and see what was shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

namespace win32 {

// Buttons, icons and answers (the same numbers as VB's vbOKOnly, ...).
inline constexpr int32_t MB_OK = 0x00;
inline constexpr int32_t MB_OKCANCEL = 0x01;
inline constexpr int32_t MB_ABORTRETRYIGNORE = 0x02;
inline constexpr int32_t MB_YESNOCANCEL = 0x03;
inline constexpr int32_t MB_YESNO = 0x04;
inline constexpr int32_t MB_RETRYCANCEL = 0x05;
inline constexpr int32_t MB_ICONSTOP = 0x10;         // vbCritical
inline constexpr int32_t MB_ICONQUESTION = 0x20;     // vbQuestion
inline constexpr int32_t MB_ICONEXCLAMATION = 0x30;  // vbExclamation
inline constexpr int32_t MB_ICONINFORMATION = 0x40;  // vbInformation
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

inline constexpr int32_t vbOKOnly = MB_OK;
inline constexpr int32_t vbCritical = MB_ICONSTOP;
inline constexpr int32_t vbExclamation = MB_ICONEXCLAMATION;
inline constexpr int32_t vbInformation = MB_ICONINFORMATION;

// VB's MsgBox: the button chosen. An empty title is the application title.
int32_t MsgBox(std::u16string_view prompt, int32_t buttons = vbOKOnly, std::u16string_view title = {});

// VB's InputBox: the text entered; Cancel gives an empty string.
std::u16string InputBox(std::u16string_view prompt, std::u16string_view title = {},
                        std::u16string_view default_text = {});

BOOL MessageBeep(uint32_t uType);
void Beep();  // VB's Beep statement: the default sound

// VB's SendKeys: keystrokes for the focus window, in SendKeys notation
// ("{F1}", "^c", "+(ab)", "{LEFT 3}", "~"). Raises error 5 for a string it
// cannot read, before anything is sent. With wait, the keys are processed
// before the call returns; without, they wait in the queue.
void SendKeys(std::u16string_view keys, bool wait = false);

}  // namespace win32
