// Generated source text that looks like real code, shared by the benchmarks.
#pragma once

#include <string>

#include "platform/com/text.h"

namespace bench {

// A module that looks like real code: declarations, then procedures with
// nested blocks, comments, strings, continuations and several statements
// on some lines.
inline std::u16string RealisticModule(size_t lines) {
  std::u16string text =
      u"Option Explicit\r\nPrivate Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
      u"Private Const MAX_ITEMS As Long = 100\r\nPrivate mCount As Long\r\n"
      u"Public Enum Mode\r\n    mdOff\r\n    mdOn\r\nEnd Enum\r\n";
  size_t n = 8;
  for (int proc = 0; n < lines; ++proc) {
    std::u16string name = u"Routine" + com::DecimalText(proc);
    const std::u16string body =
        u"Public Function " + name + u"(ByVal value As Long, Optional ByVal text As String = \"\") As Long\r\n"
        u"    ' Works out the result for one value.\r\n"
        u"    Dim i As Long, total As Long\r\n"
        u"    On Error GoTo Failed\r\n"
        u"    If value < 0 Then\r\n"
        u"        Err.Raise 5, \"" + name + u"\", \"The value can't be negative\"\r\n"
        u"    ElseIf value = 0 Then\r\n"
        u"        Exit Function\r\n"
        u"    End If\r\n"
        u"    For i = 1 To value\r\n"
        u"        Select Case i Mod 4\r\n"
        u"            Case 0: total = total + i\r\n"
        u"            Case 1, 2\r\n"
        u"                total = total - 1 ' adjust\r\n"
        u"            Case Else\r\n"
        u"                Do While total > MAX_ITEMS\r\n"
        u"                    total = total \\ 2\r\n"
        u"                Loop\r\n"
        u"        End Select\r\n"
        u"    Next i\r\n"
        u"    With mItems(value)\r\n"
        u"        .Total = total: .Name = text & \" (\" & _\r\n"
        u"            CStr(value) & \")\"\r\n"
        u"    End With\r\n"
        u"    " + name + u" = total\r\n"
        u"    Exit Function\r\n"
        u"Failed:\r\n"
        u"    MsgBox \"Failed: \" & Err.Description, vbCritical\r\n"
        u"End Function\r\n"
        u"\r\n";
    text += body;
    n += 30;
  }
  return text;
}

// Real-looking procedures, one procedure nested 400 blocks deep, and 600
// procedures with a misplaced block end each: 20,000 lines at scale 2
// (half of each at scale 1, to show that a cost grows linearly).
inline std::u16string LargeComponent(int scale) {
  std::u16string t = RealisticModule(7500 * static_cast<size_t>(scale));
  t += u"Sub Deep()\r\n";
  for (int i = 0; i < 200 * scale; ++i) t += u"    If a Then\r\n        x = x + 1\r\n";
  for (int i = 0; i < 200 * scale; ++i) t += u"    End If\r\n";
  t += u"End Sub\r\n";
  for (int i = 0; i < 300 * scale; ++i) {
    t += u"Sub Broken" + com::DecimalText(i) + u"()\r\n    For i = 1 To 3\r\n        Call Work(i)\r\n    Next j\r\n";
    t += u"    Loop\r\nEnd Sub\r\n";
  }
  size_t lines = 0;
  for (char16_t c : t) lines += c == u'\n';
  while (lines < 10000 * static_cast<size_t>(scale)) t += u"' filler\r\n", ++lines;
  return t;
}

}  // namespace bench
