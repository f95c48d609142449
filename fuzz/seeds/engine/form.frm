VERSION 5.00
Begin VB.Form frmDemo 
   Caption         =   "Demo"
   Begin VB.Timer tmrTick 
      Interval        =   30
   End
End
Attribute VB_Name = "frmDemo"
Private Sub tmrTick_Timer()
    Static n As Long
    n = n + 1: If n > 10 Then tmrTick.Enabled = False
End Sub
