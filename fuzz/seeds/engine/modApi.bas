Attribute VB_Name = "modApi"
Option Explicit

' Windows API declarations used by the inventory screens.
#If Win32 Then
Private Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)
Public Declare Function SendMessage Lib "user32" Alias "SendMessageA" _
    (ByVal hWnd As Long, ByVal wMsg As Long, _
     ByVal wParam As Long, lParam As Any) As Long
#Else
Private Declare Function GetTickCount Lib "kernel" () As Long
#End If

#Const DEBUG_BUILD = 1

Public Const WM_SETREDRAW As Long = &HB
Private Const MAX_ITEMS = 500, MIN_ITEMS = 1
Global Const APP_TITLE = "Inventory"

Public Enum StockLevel
    slEmpty = 0
    slLow
    slNormal
    slHigh
End Enum

Public Type StockItem
    Code As String * 8
    Name As String
    Quantity As Long
    Price As Currency
End Type

Private mLastTick As Long

Public Function Elapsed() As Long
    Static calls As Long: calls = calls + 1
    Dim now As Long: now = GetTickCount()
    Elapsed = now - mLastTick: mLastTick = now
End Function

Public Sub Pause(ByVal ms As Long)
#If DEBUG_BUILD Then
    Debug.Print "Pausing " & ms & " ms"
#End If
    Sleep ms
End Sub
