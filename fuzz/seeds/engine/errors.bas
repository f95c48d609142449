Attribute VB_Name = "Errors"
Sub NoEndIf()
    If a Then
        b = 1
End Sub

Sub Stray()
    Next
    Wend
    End If
    Else
    Case 1
    #End If
    #Else
    Loop
    x = 1
    Do
End Sub

Sub Nesting()
    For i = 1 To 2
        For j = 1 To 2
        Next i, j
    Next
End Sub

Sub WithoutEnd()
    With obj
        Select Case v
            Case 1
Function Next1()
    Enum Inside
        A
    End Enum
    Type T
        Dim Bad As Long
        Sub Q()
End Function
