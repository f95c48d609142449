VERSION 5.00
Begin VB.UserControl ctlGauge 
   ClientHeight    =   600
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   2400
   ScaleHeight     =   600
   ScaleWidth      =   2400
   Begin VB.Shape shpBar 
      FillColor       =   &H0000C000&
      FillStyle       =   0  'Solid
      Height          =   375
      Left            =   120
      Top             =   120
      Width           =   1215
   End
End
Attribute VB_Name = "ctlGauge"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Attribute VB_Ext_KEY = "FW-TypeName" ,"Screens"
Option Explicit

Private mValue As Integer

Public Property Get Value() As Integer
    Value = mValue
End Property

Public Property Let Value(ByVal NewValue As Integer)
    If NewValue < 0 Or NewValue > 100 Then
        Err.Raise 380
    End If
    mValue = NewValue
    UserControl_Resize
    PropertyChanged "Value"
End Property

Private Sub UserControl_Resize()
    shpBar.Width = (ScaleWidth - 240) * mValue \ 100
End Sub
