Attribute VB_Name = "modMain"
Option Explicit

Private mItems() As StockItem
Private mCount As Long
Dim mLoaded As Boolean
Public gUserName As String

Sub Main()
    On Error GoTo Failed
    LoadItems
    frmMain.Show
    Exit Sub
Failed:
    MsgBox "Could not start: " & Err.Description, vbCritical, APP_TITLE
End Sub

Private Sub LoadItems()
    Dim i As Long, f As Integer
    f = FreeFile
    Open App.Path & "\stock.txt" For Input As #f
    ReDim mItems(1 To MAX_ITEMS)
    Do While Not EOF(f)
        mCount = mCount + 1
        With mItems(mCount)
            Input #f, .Code, .Name, .Quantity, .Price
        End With
        If mCount = MAX_ITEMS Then Exit Do
    Loop
    Close #f
    mLoaded = True
End Sub

Public Function Level(ByVal quantity As Long) As StockLevel
    Select Case quantity
        Case 0
            Level = slEmpty
        Case 1 To 10
            Level = slLow
        Case Is > 100: Level = slHigh
        Case Else
            Level = slNormal
    End Select
End Function

Public Function TotalValue() As Currency
    Dim i As Long, total As Currency
    For i = 1 To mCount
        If mItems(i).Quantity > 0 Then
            total = total + mItems(i).Quantity * mItems(i).Price
        ElseIf mItems(i).Quantity < 0 Then
            Debug.Print "Negative stock: " & mItems(i).Code ' should not happen
        Else
            ' nothing in stock
        End If
    Next i
    TotalValue = total
End Function

Public Function CountLow() As Long
    Dim i As Long, j As Long, n As Long
    For i = 1 To mCount
        For j = 1 To 3
            If mItems(i).Quantity < j * 5 Then n = n + 1
        Next i
    Next j
    CountLow = n
End Function

Public Sub Report()
10  Dim i As Long
20  i = 1
30  While i <= mCount
40      Debug.Print mItems(i).Code; Tab(12); mItems(i).Name; _
            Tab(40); mItems(i).Quantity
50      i = i + 1
60  Wend
    If mCount = 0 Then
        MsgBox "Nothing to report", vbInformation, APP_TITLE
End Sub

Rem The clean-up routine below was never finished.
Public Sub Cleanup()
    Erase mItems: mCount = 0: mLoaded = False
End Sub
