Attribute VB_Name = "Blocks"
Option Explicit

Public Sub AllBlocks(ByVal n As Long, xs As Collection)
    Dim i As Long, x As Variant
    If n > 0 Then
        For i = 1 To n
            Select Case i Mod 3
                Case 0
                    Do While i < 0
                        i = i + 1
                    Loop
                Case 1
                    Do
                        i = i + 1
                    Loop Until i > 0
                Case Else
                    While False
                    Wend
            End Select
        Next i
    ElseIf n < 0 Then
        For Each x In xs
            With x
                .Value = -n
            End With
        Next x
    Else
        #If DEBUG Then
            Debug.Print "zero"
        #ElseIf TRACE Then
            Debug.Print "trace"
        #Else
            n = 0
        #End If
    End If
    If n = 1 Then Exit Sub Else n = 2
End Sub

Private Function Twice(ByVal v As Long) As Long
    Twice = v * 2: Exit Function
End Function

Friend Property Get Name() As String
    Name = "blocks"
End Property
