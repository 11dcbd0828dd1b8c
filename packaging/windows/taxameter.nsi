; SPDX-License-Identifier: GPL-2.0-or-later
; The Windows installer, in German (English where Windows is not German):
; the program, its licence, LIESMICH.txt, an example taxameter.conf, a
; Start-menu folder and an uninstaller. It installs for the current user
; (the user's programs folder and HKCU, no administrator rights) or for all
; users (Program Files and HKLM): /CurrentUser and /AllUsers on the command
; line, a page otherwise; for an administrator all users is the default.
; /S installs and uninstalls silently. makensis gets VERSION, HOMEPAGE,
; STAGE (the folder with taxameter.exe, COPYING, LICENSE.txt, LIESMICH.txt
; and taxameter.conf) and OUT.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Sitzungstaxameter"
!define PUBLISHER "The Sitzungstaxameter developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sitzungstaxameter"
!define ICON "${__FILEDIR__}\..\..\src\platform\windows\taxameter.ico"

; Highest: a standard user's setup runs without a UAC prompt and installs
; for that user; an administrator's may install for all users.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(AllUsersNeedsAdministrator)"
!define MULTIUSER_INIT_FUNCTIONQUIT RefuseAllUsers
!define MULTIUSER_INIT_UNFUNCTIONQUIT un.RefuseAllUsers
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "${NAME} ${VERSION}"
OutFile "${OUT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\taxameter.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(StartProgram)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(ShowReadme)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(SettingsKept)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a Windows in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString StartProgram ${LANG_ENGLISH} "Start ${NAME}"
LangString StartProgram ${LANG_GERMAN} "${NAME} starten"
LangString ShowReadme ${LANG_ENGLISH} "Show LIESMICH.txt (the German read-me)"
LangString ShowReadme ${LANG_GERMAN} "LIESMICH.txt anzeigen"
LangString Readme ${LANG_ENGLISH} "Read-me (LIESMICH)"
LangString Readme ${LANG_GERMAN} "LIESMICH"
LangString ExampleSettings ${LANG_ENGLISH} "Example settings (taxameter.conf)"
LangString ExampleSettings ${LANG_GERMAN} "Beispiel-Einstellungen (taxameter.conf)"
LangString SettingsKept ${LANG_ENGLISH} "${NAME} will be removed from your computer. Your settings in %APPDATA%\taxameter stay; delete that folder yourself if you no longer need them."
LangString SettingsKept ${LANG_GERMAN} "${NAME} wird von Ihrem Computer entfernt. Ihre Einstellungen in %APPDATA%\taxameter bleiben erhalten; löschen Sie den Ordner selbst, wenn Sie sie nicht mehr brauchen."
LangString AllUsersNeedsAdministrator ${LANG_ENGLISH} "Installing or removing ${NAME} for all users needs administrator rights; start the setup as administrator, or install it for yourself only (/CurrentUser)."
LangString AllUsersNeedsAdministrator ${LANG_GERMAN} "Für alle Benutzer lässt sich ${NAME} nur mit Administratorrechten installieren oder entfernen; starten Sie das Setup als Administrator oder installieren Sie nur für sich selbst (/CurrentUser)."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}, GPL-2.0-or-later"

; An all-users install or removal without the rights for it fails, and
; says so in its exit code too (ERROR_ELEVATION_REQUIRED).
!macro REFUSE_ALL_USERS
  SetErrorLevel 740
  Quit
!macroend
Function RefuseAllUsers
  !insertmacro REFUSE_ALL_USERS
FunctionEnd
Function un.RefuseAllUsers
  !insertmacro REFUSE_ALL_USERS
FunctionEnd

; A folder given with /D= wins over the one the install mode chooses.
Function .onInit
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; The uninstaller removes the installation it belongs to, the current
; user's or all users', whatever the defaults say.
Function un.onInit
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 == $0
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $2 == $0
    ; Takes effect only with the rights for it.
    Call un.MultiUser.InstallMode.AllUsers
    ${If} $MultiUser.InstallMode != "AllUsers"
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersNeedsAdministrator)" /SD IDOK
      Call un.RefuseAllUsers
    ${EndIf}
  ${EndIf}
  StrCpy $INSTDIR $0
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "${STAGE}\taxameter.exe"
  File "${STAGE}\COPYING"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\LIESMICH.txt"
  File "${STAGE}\taxameter.conf"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Earlier versions put one shortcut straight into the Start menu.
  Delete "$SMPROGRAMS\${NAME}.lnk"
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortCut "$SMPROGRAMS\${NAME}\${NAME}.lnk" "$INSTDIR\taxameter.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}\LIESMICH.lnk" "$INSTDIR\LIESMICH.txt" "" "" "" "" "" "$(Readme)"
  CreateShortCut "$SMPROGRAMS\${NAME}\Beispiel-Einstellungen.lnk" "$WINDIR\notepad.exe" '"$INSTDIR\taxameter.conf"' \
    "" "" "" "" "$(ExampleSettings)"
  ; SHCTX is HKCU for the current user, HKLM for all users.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\taxameter.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NAME}\${NAME}.lnk"
  Delete "$SMPROGRAMS\${NAME}\LIESMICH.lnk"
  Delete "$SMPROGRAMS\${NAME}\Beispiel-Einstellungen.lnk"
  RMDir "$SMPROGRAMS\${NAME}"
  Delete "$INSTDIR\taxameter.exe"
  Delete "$INSTDIR\COPYING"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\taxameter.conf"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DetailPrint "$(SettingsKept)"
SectionEnd
