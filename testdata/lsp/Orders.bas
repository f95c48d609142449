Attribute VB_Name = "Orders"
Option Explicit

Public Sub Ship(ByVal n As Long)
    Dim i As Long
    For i = 1 To n
        If i Mod 2 = 0 Then
            Debug.Print i
    Next
End Sub

Private Function Total() As Long
    Total = 1
End Function
