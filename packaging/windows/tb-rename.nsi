; The per-user installer: no elevation, the program under
; %LOCALAPPDATA%\Programs\tB-rename, "tB-rename settings" in the Start menu,
; an entry in Apps & features, and an uninstaller that removes all of it.
; The context-menu verbs, the settings and the undo journal are the
; program's own: it registers and removes them itself (--register,
; --unregister), with the code its settings dialog uses.
;
; Built by cmake/windows_installer.cmake:
;   makensis -DVERSION=x.y.z -DPROGRAM=tb-rename.exe -DICON=tb-rename.ico
;            -DREADME=README.txt -DOUTFILE=setup.exe tb-rename.nsi
; Silent: setup.exe /S, and the uninstall string with /S.

Unicode true
; A 64-bit installer for the 64-bit program: it writes the registry's
; 64-bit view, which the program reads.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "tB-rename"
!define PUBLISHER "tarnBrooklet"
!define SHORTCUT "$SMPROGRAMS\tB-rename settings.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tB-rename"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\tB-rename"
; A later installer finds the folder the user chose before.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tb-rename.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open the tB-rename settings"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "tB-rename"
  SetOutPath "$INSTDIR"
  File "/oname=tb-rename.exe" "${PROGRAM}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; What a start without a file registers, without its window.
  ExecWait '"$INSTDIR\tb-rename.exe" --register' $0
  IntCmp $0 0 registered
    DetailPrint "tb-rename.exe --register ended with $0: the context menu may lack tB-rename"
  registered:

  ; The settings: the program started without a file.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tb-rename.exe" "" "$INSTDIR\tb-rename.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tb-rename.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
  ; The verbs, the settings and the undo journal, as the settings dialog's
  ; Uninstall removes them, without its question.
  ExecWait '"$INSTDIR\tb-rename.exe" --unregister' $0
  IntCmp $0 0 unregistered
    DetailPrint "tb-rename.exe --unregister ended with $0: some entries may stay"
  unregistered:

  Delete "${SHORTCUT}"
  Delete "$INSTDIR\tb-rename.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Each folder only when empty: the user may have put files there.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; A profile that had no other program's entry gets no empty key.
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
