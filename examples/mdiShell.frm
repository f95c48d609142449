VERSION 5.00
Begin VB.MDIForm mdiShell 
   BackColor       =   &H8000000C&
   Caption         =   "Inventory Manager"
   ClientHeight    =   5400
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   7200
   LinkTopic       =   "MDIForm1"
   StartUpPosition =   3  'Windows Default
   Begin VB.PictureBox picStatus 
      Align           =   2  'Align Bottom
      Height          =   330
      Left            =   0
      ScaleHeight     =   270
      ScaleWidth      =   7140
      TabIndex        =   0
      Top             =   5070
      Width           =   7200
   End
End
Attribute VB_Name = "mdiShell"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Attribute VB_Ext_KEY = "FW-TypeName" ,"Screens"
Option Explicit

Private Sub MDIForm_Load()
    picStatus.Print "Ready"
    frmMain.Show
End Sub

Private Sub MDIForm_QueryUnload(Cancel As Integer, UnloadMode As Integer)
    If UnloadMode = vbFormControlMenu Then
        If MsgBox("Close the inventory?", vbYesNo) = vbNo Then
            Cancel = True
        End If
    End If
End Sub
