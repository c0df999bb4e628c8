object Form2: TForm2
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientWidth = 408
  ClientHeight = 321
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  object GroupBox6: TGroupBox
    Align = alClient
    Caption = ' Configuration '
    object PageControl1: TPageControl
      Left = 2
      Top = 15
      Width = 404
      Height = 274
      Align = alTop
      object TabSheet1: TTabSheet
        Caption = 'Normal'
        object GroupBox7: TGroupBox
          Align = alTop
          Height = 105
          object CheckBox1: TCheckBox
            Left = 8
            Top = 15
            Width = 377
            Height = 17
            Caption = 'Change space to underscore (default is underscore to space).'
          end
          object Label7: TLabel
            Left = 24
            Top = 36
            Caption = '''the cure - a forest.mp3'' is renamed to ''the_cure _-_a_forest.mp3'''
          end
          object Label16: TLabel
            Left = 24
            Top = 54
            Caption = 'If you want to use something else instead of underscore or space'
          end
          object Label17: TLabel
            Left = 24
            Top = 68
            Caption = 'then just leave this option off and Use the ChangeTAB''s Change Option'
          end
          object Label18: TLabel
            Left = 24
            Top = 82
            Caption = 'to Change spaces to ''your'' space-character.'
          end
        end
        object GroupBox3: TGroupBox
          Align = alTop
          Height = 128
          object CheckBox2: TCheckBox
            Left = 8
            Top = 12
            Width = 377
            Height = 17
            Caption = 'Add spaces before and after separators (default is to remove them).'
          end
          object CheckBox14: TCheckBox
            Left = 8
            Top = 28
            Width = 217
            Height = 17
            Caption = 'Always lowercase all words.'
          end
          object CheckBox11: TCheckBox
            Left = 8
            Top = 44
            Width = 353
            Height = 17
            Caption = 'Move the ''the'' (renames from: ''The Artistname'' to ''Artistname, the'').'
          end
          object CheckBox16: TCheckBox
            Left = 8
            Top = 66
            Width = 369
            Height = 17
            Caption = 'Uppercase the words after a separator.'
          end
          object CheckBox17: TCheckBox
            Left = 8
            Top = 88
            Width = 377
            Height = 17
            Caption = 'Uppercase Artist (uppercases the words before the first separator)'
          end
          object Label13: TLabel
            Left = 24
            Top = 104
            Caption = '''Cure, the - a Forest'' is renamed to ''CURE, THE - a Forest'''
          end
        end
      end
      object TabSheet2: TTabSheet
        Caption = 'More...'
        object GroupBox8: TGroupBox
          Align = alTop
          Height = 121
          object CheckBox18: TCheckBox
            Left = 8
            Top = 8
            Width = 201
            Height = 17
            Caption = 'Recurse Subdirectories.'
          end
          object CheckBox21: TCheckBox
            Left = 8
            Top = 28
            Width = 345
            Height = 17
            Caption = 'Move files with bitrate less than 128 to ''lowbitrate'' directory.'
          end
          object CheckBox22: TCheckBox
            Left = 8
            Top = 48
            Width = 225
            Height = 17
            Caption = 'Add Bitrate-Info to lowbitrate filenames.'
          end
          object ComboBox2: TComboBox
            Left = 216
            Top = 46
            Width = 145
            Height = 21
            Style = csDropDown
            ItemHeight = 13
          end
          object CheckBox12: TCheckBox
            Left = 8
            Top = 73
            Width = 329
            Height = 17
            Caption = 'After renaming, move files to ''Artist Subdirectory'''
          end
          object Label6: TLabel
            Left = 24
            Top = 88
            Caption = 'a file called ''Cure, the - a Forest.mp3'' will be moved into .\Cure, the\'
          end
        end
        object GroupBox9: TGroupBox
          Align = alTop
          Height = 48
          object CheckBox15: TCheckBox
            Left = 8
            Top = 10
            Width = 313
            Height = 17
            Caption = 'Remove Artist parantheses and brackets'
          end
          object Label1: TLabel
            Left = 24
            Top = 26
            Caption = '(the cure) a forest (live).mp3 will be renamed to The Cure - A Forest (Live).mp3'
          end
        end
      end
      object TabSheet3: TTabSheet
        Caption = 'Change'
        object GroupBox4: TGroupBox
          Align = alTop
          Height = 105
          object CheckBox7: TCheckBox
            Left = 8
            Top = 11
            Width = 75
            Height = 17
            Caption = 'Lowercase:'
          end
          object Edit1: TEdit
            Left = 88
            Top = 10
            Width = 249
            Height = 21
          end
          object Button3: TButton
            Left = 336
            Top = 10
            Width = 51
            Height = 21
            Caption = 'Default'
          end
          object CheckBox4: TCheckBox
            Left = 8
            Top = 33
            Width = 75
            Height = 17
            Caption = 'Uppercase:'
          end
          object Edit2: TEdit
            Left = 88
            Top = 32
            Width = 249
            Height = 21
          end
          object Button4: TButton
            Left = 336
            Top = 32
            Width = 51
            Height = 21
            Caption = 'Default'
          end
          object CheckBox6: TCheckBox
            Left = 8
            Top = 55
            Width = 75
            Height = 17
            Caption = 'Remove:'
          end
          object Edit3: TEdit
            Left = 88
            Top = 54
            Width = 249
            Height = 21
          end
          object Button5: TButton
            Left = 336
            Top = 54
            Width = 51
            Height = 21
            Caption = 'Default'
          end
          object CheckBox9: TCheckBox
            Left = 8
            Top = 77
            Width = 75
            Height = 17
            Caption = 'Change:'
          end
          object Edit4: TEdit
            Left = 88
            Top = 76
            Width = 249
            Height = 21
          end
          object Button6: TButton
            Left = 336
            Top = 76
            Width = 51
            Height = 21
            Caption = 'Default'
          end
        end
        object Label10: TLabel
          Left = 8
          Top = 112
          Caption = 'Separate words in all option with '','' and remember that space is treated'
        end
        object Label11: TLabel
          Left = 8
          Top = 128
          Caption = 'as a normal character'
        end
        object Label9: TLabel
          Left = 8
          Top = 152
          Caption = 'The Change Option SYNTAX is OLDWORD=NEWWORD'
        end
      end
      object TabSheet4: TTabSheet
        Caption = 'ID3TAG/4DOS'
        object GroupBox10: TGroupBox
          Align = alTop
          Height = 89
          object CheckBox3: TCheckBox
            Left = 8
            Top = 8
            Width = 377
            Height = 17
            Caption = 'Rename from 4DOS-Description'
          end
          object Label3: TLabel
            Left = 24
            Top = 24
            Caption = 'If a 4DOSDescription is found, use it as filename'
          end
          object CheckBox8: TCheckBox
            Left = 8
            Top = 48
            Width = 353
            Height = 17
            Caption = 'Rename from ID3TAG (Only if the ID3TAG is longer than the filename).'
          end
          object Label2: TLabel
            Left = 24
            Top = 64
            Caption = 'If an ID3TAG is found, use the Artist and Song fields as filename'
          end
        end
        object GroupBox2: TGroupBox
          Align = alTop
          Height = 146
          object CheckBox19: TCheckBox
            Left = 8
            Top = 10
            Width = 105
            Height = 17
            Caption = 'Strip ID3TAGs'
          end
          object CheckBox10: TCheckBox
            Left = 8
            Top = 32
            Width = 345
            Height = 17
            Caption = 'Add ID3TAG (Artist/Song) to file after rename'
          end
          object Label4: TLabel
            Left = 24
            Top = 48
            Caption = ' Adds the words before the first separator to the ID3 Artist-tag and the words'
          end
          object Label5: TLabel
            Left = 24
            Top = 62
            Caption = ' after the separator to the ID3 Song-tag.'
          end
          object CheckBox13: TCheckBox
            Left = 8
            Top = 82
            Width = 137
            Height = 17
            Caption = 'Add ID3TAG Comment:'
          end
          object Edit5: TEdit
            Left = 144
            Top = 80
            Width = 241
            Height = 21
          end
          object CheckBox20: TCheckBox
            Left = 8
            Top = 102
            Width = 377
            Height = 17
            Caption = 'Add ID3TAG ''Directory'' Genre (if mp3-file is in ./Blues/ add Blues as genre)'
            Enabled = False
          end
          object CheckBox5: TCheckBox
            Left = 8
            Top = 122
            Width = 249
            Height = 17
            Caption = 'Default ID3Genre (if directory genre not found)'
            Enabled = False
          end
          object ComboBox1: TComboBox
            Left = 256
            Top = 120
            Width = 129
            Height = 21
            Style = csDropDown
            ItemHeight = 13
            Enabled = False
          end
        end
      end
      object TabSheet6: TTabSheet
        Caption = 'Extras'
        object GroupBox11: TGroupBox
          Align = alTop
          Height = 89
          object CheckBox23: TCheckBox
            Left = 8
            Top = 8
            Width = 377
            Height = 17
            Caption = 'Prefer the ID3v2 tag (full-length artist and title) when a file has one'
            Enabled = False
          end
          object Label19: TLabel
            Left = 24
            Top = 24
            Caption = 'Used with ''Rename from ID3TAG''. A name with characters outside'
          end
          object Label20: TLabel
            Left = 24
            Top = 38
            Caption = 'Windows-1252 (Cyrillic, Greek...) is not taken: the ID3v1 tag is read.'
          end
          object Label21: TLabel
            Left = 24
            Top = 60
            Caption = 'Tags are still written as ID3v1 only.'
          end
        end
        object GroupBox12: TGroupBox
          Align = alTop
          Height = 41
          object CheckBox24: TCheckBox
            Left = 2
            Top = 12
            Width = 392
            Height = 17
            Caption = 'Keep an undo journal of each batch (tb-rename --undo takes the last one back)'
          end
        end
      end
      object TabSheet5: TTabSheet
        Caption = 'About'
        object Panel1: TPanel
          Align = alTop
          Height = 57
          BevelWidth = 3
          BorderStyle = bsSingle
          object Banner1: TBanner
            Align = alClient
            Color = clWhite
            Picture = 'banner.bmp'
            ScrollInterval = 50
            ScrollPixels = 1
          end
        end
        object Memo1: TMemo
          Align = alClient
          Alignment = taCenter
          BorderStyle = bsNone
          Color = clBtnFace
          Font.Style = [fsBold]
          Font.Pitch = fpFixed
          Lines.Strings = (
            '-----------------------------------------------'
            'tB-rename will change the filename of your '
            'downloaded mp3-files.'
            'Write to tb-rename@example.org or to tBrook on chat if'
            'you want things added.'
            'updates at:'
            'https://tb-rename.example.org/'
            'https://example.org/tb-rename/'
            '-----------------------------------------------'
            'tB-rename: made by the tB-rename team'
            '-----------------------------------------------')
        end
      end
    end
    object Panel2: TPanel
      Left = 2
      Top = 289
      Width = 404
      Height = 30
      Align = alTop
      object Button2: TButton
        Left = 3
        Top = 3
        Width = 75
        Height = 25
        Caption = 'Un&install'
      end
      object Button7: TButton
        Left = 248
        Top = 3
        Width = 75
        Height = 25
        Caption = '&Cancel'
        Cancel = True
      end
      object Button1: TButton
        Left = 326
        Top = 3
        Width = 75
        Height = 25
        Caption = '&OK'
        Default = True
      end
    end
  end
end
