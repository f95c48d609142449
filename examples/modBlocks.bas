Attribute VB_Name = "modBlocks"
Attribute VB_Ext_KEY = "FW-TypeName" ,"Data"
' Every kind of block the tree shows, and a few mistakes it points at.
Option Explicit

#Const DEBUG_BUILD = 1

Public Const MAX_BINS As Integer = 12

Public Enum BinState
    bsEmpty = 0
    bsPartial = 1
    bsFull = 2
End Enum

Public Type Bin
    Code As String
    Count As Long
    State As BinState
End Type

Private mBins(1 To MAX_BINS) As Bin

Public Function Describe(ByVal state As BinState) As String
    Select Case state
        Case bsEmpty
            Describe = "empty"
        Case bsPartial
            Describe = "partly filled"
        Case Else
            Describe = "full"
    End Select
End Function

Public Sub Restock(ByVal amount As Long)
    Dim i As Integer
    For i = 1 To MAX_BINS
        With mBins(i)
            If .Count = 0 Then
                .State = bsEmpty
            ElseIf .Count < amount Then
                .State = bsPartial
            Else
                .State = bsFull
            End If
        End With
    Next i
End Sub

Public Function CountFull() As Integer
    Dim b As Variant, n As Integer
    n = 0
    Do While n < MAX_BINS
        If mBins(n + 1).State = bsFull Then CountFull = CountFull + 1
        n = n + 1
    Loop
    While n > 0
        n = n - 1
    Wend
End Function

Public Sub Trace(ByVal text As String)
#If DEBUG_BUILD Then
    Debug.Print text
#Else
    ' nothing in a release build
#End If
End Sub

' Deliberate mistakes: an If left open, a Next naming the wrong loop,
' and a Loop without its Do.
Public Sub Audit()
    Dim i As Integer, j As Integer
    For i = 1 To MAX_BINS
        For j = 1 To 2
            If mBins(i).Count < 0 Then
                Trace "negative count in " & mBins(i).Code
        Next i
    Next j
End Sub

Public Sub Sweep()
    Dim k As Integer
    k = 0
        k = k + 1
    Loop
End Sub
