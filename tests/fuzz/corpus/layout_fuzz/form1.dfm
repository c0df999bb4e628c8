object Form1: TForm1
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  ClientWidth = 330
  ClientHeight = 27
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  FormStyle = fsStayOnTop
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 330
    Height = 27
    Align = alClient
    object Memo1: TMemo
      Left = 1
      Top = 1
      Width = 328
      Height = 25
      Align = alClient
      ReadOnly = True
      ScrollBars = ssNone
      WordWrap = False
    end
    object Panel2: TPanel
      Left = 1
      Top = 1
      Width = 328
      Height = 25
      Align = alBottom
      Visible = False
      object Button1: TButton
        Left = -3
        Top = 0
        Width = 331
        Height = 25
        Caption = 'Configuration'
        Visible = False
      end
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 2000
  end
end
