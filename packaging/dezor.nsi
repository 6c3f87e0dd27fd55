; The installer of one architecture of Dezor, made by `./dev package`:
;
;   makensis -DARCH=x86_64|i686 -DEXE=<dezor.exe> -DVERSION=<x.y> -DOUTFILE=<setup.exe> dezor.nsi
;
; It installs dezor.exe into Program Files (the 64-bit one for x86_64), adds a
; Start-menu folder with the program and its uninstaller, and registers the
; uninstaller with Windows. `/S` installs silently (`/D=<folder>` picks another
; folder). The uninstaller removes all of that and asks whether to keep the
; user's settings (the account, the line choice, the options, the log); a silent
; uninstall keeps them.
Unicode true
SetCompressor /SOLID lzma

!ifndef ARCH | EXE | VERSION | OUTFILE
  !error "ARCH, EXE, VERSION and OUTFILE must be defined (see the head of this file)"
!endif
!if "${ARCH}" != "x86_64"
  !if "${ARCH}" != "i686"
    !error "ARCH must be x86_64 or i686"
  !endif
!endif

; The 64-bit program gets a 64-bit installer (it could not run on 32-bit
; Windows anyway); the 32-bit one a 32-bit installer, which runs on both.
!if "${ARCH}" == "x86_64"
  Target amd64-unicode
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Dezor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Where the program keeps its settings: the user's own, and the machine's
; (the program reads the machine's in the 32-bit view on every Windows).
!define USER_SETTINGS_KEY "Software\zivezororirovo"
!define MACHINE_SETTINGS_KEY "SOFTWARE\zivezororirovo"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
!if "${ARCH}" == "x86_64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} (${ARCH}) setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${__FILEDIR__}\..\src\app\dezor.ico"
!define MUI_UNICON "${__FILEDIR__}\..\src\app\dezor.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\dezor.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where Windows' own is none of the three.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "TradChinese"

LangString NeedsX64 ${LANG_SIMPCHINESE} "此安装程序需要 64 位 Windows，请使用 32 位版本的安装程序。"
LangString NeedsX64 ${LANG_ENGLISH} "This installer needs 64-bit Windows; please use the 32-bit installer."
LangString NeedsX64 ${LANG_TRADCHINESE} "此安裝程式需要 64 位元 Windows，請使用 32 位元版本的安裝程式。"
LangString KeepSettings ${LANG_SIMPCHINESE} "是否保留您的设置（帐户、线路选择、选项和日志）？$\r$\n$\r$\n选择“否”将一并删除它们。"
LangString KeepSettings ${LANG_ENGLISH} "Keep your settings (account, line choice, options and log)?$\r$\n$\r$\nChoose No to remove them too."
LangString KeepSettings ${LANG_TRADCHINESE} "是否保留您的設定（帳戶、線路選擇、選項和日誌）？$\r$\n$\r$\n選擇「否」將一併刪除它們。"
LangString StartMenuUninstall ${LANG_SIMPCHINESE} "卸载 ${PRODUCT}"
LangString StartMenuUninstall ${LANG_ENGLISH} "Uninstall ${PRODUCT}"
LangString StartMenuUninstall ${LANG_TRADCHINESE} "解除安裝 ${PRODUCT}"

!macro UseProgramRegView
  !if "${ARCH}" == "x86_64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  !if "${ARCH}" == "x86_64"
    ${IfNot} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "$(NeedsX64)" /SD IDOK
      Abort
    ${EndIf}
  !endif
  !insertmacro UseProgramRegView
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=dezor.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\dezor.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(StartMenuUninstall).lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dezor.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  !insertmacro UseProgramRegView
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\dezor.exe"
  ; Scripts that older versions left beside the program.
  Delete "$INSTDIR\route.bat"
  Delete "$INSTDIR\delroute.bat"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folder is the installer's own; its uninstall entry is named in the
  ; language of the installation, which may not be the uninstaller's.
  Delete "$SMPROGRAMS\${PRODUCT}\*.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  MessageBox MB_YESNO|MB_ICONQUESTION "$(KeepSettings)" /SD IDYES IDYES keep_settings
    SetShellVarContext current
    DeleteRegKey HKCU "${USER_SETTINGS_KEY}"
    SetRegView 32
    DeleteRegKey HKLM "${MACHINE_SETTINGS_KEY}"
    RMDir /r "$LOCALAPPDATA\${PRODUCT}"
  keep_settings:
SectionEnd
