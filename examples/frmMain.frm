VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmMain 
   Caption         =   "Inventory"
   ClientHeight    =   4500
   ClientWidth     =   6000
   BeginProperty Font 
      Name            =   "Tahoma"
      Size            =   8.25
   EndProperty
   Begin VB.CommandButton cmdClose 
      Caption         =   "&Close"
      Height          =   375
   End
   Begin VB.ListBox lstItems 
      Height          =   3570
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_Ext_KEY = "FW-TypeName" ,"Screens"
Option Explicit

Private Sub cmdClose_Click()
    Unload Me
End Sub

Private Sub Form_Load()
    Dim i As Long
    lstItems.Clear
    For i = 1 To 10: lstItems.AddItem "Item " & i: Next
    Select Case Screen.Width \ Screen.TwipsPerPixelX
        Case Is < 800
            Me.WindowState = vbMaximized
        Case Else
            Me.Move (Screen.Width - Width) / 2, (Screen.Height - Height) / 2
End Sub

Private Sub lstItems_DblClick()
    If lstItems.ListIndex < 0 Then Exit Sub
    Else
        MsgBox lstItems.Text, , "Item"
    End If
End Sub
