; SPDX-FileCopyrightText: 2026 The ballthrow developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of ballthrow (NSIS 3): for the current user or, run as an
; administrator, for all users in Program Files (/CurrentUser, /AllUsers); a Start-menu
; entry with the program's icon, an uninstaller, the entry in Add/Remove Programs. /S
; installs and uninstalls silently, /D= names the folder in either mode. Built by
; cross/run windows-gui:
;   makensis -DINFO=<build>/windows/version.nsh -DSTAGE=<the installed tree> -DICON=ballthrow.ico \
;            -DOUTFILE=setup.exe ballthrow.nsi
; INFO is written by CMake (cmake/desktop.cmake): the version, names and copyright that the
; program's own version resource carries too. With -DSIGN_UNINSTALLER=COMMAND the
; uninstaller is signed too: makensis runs COMMAND FILE before it packs the uninstaller.
; The installer speaks the user's language, Russian or English, and names the program in it
; in the Start menu and in Add/Remove Programs, as the desktop entry does on Linux.
Unicode true
Target amd64-unicode ; the 64-bit installer a 64-bit program wants (and 64-bit wine runs)
SetCompressor /SOLID lzma
ManifestDPIAware true ; drawn sharp on high-DPI screens, not scaled up by Windows
SetDateSave off ; no build times in the installer: the same bytes from the same source
AllowSkipFiles off ; a file that cannot be replaced stops the installation, never skipped

!macro REQUIRE DEFINE WHAT
  !ifndef ${DEFINE}
    !error "${DEFINE} is not defined: makensis -D${DEFINE}=${WHAT}"
  !endif
!macroend
!insertmacro REQUIRE INFO "<build>/windows/version.nsh"
!insertmacro REQUIRE STAGE "<the installed tree>"
!insertmacro REQUIRE ICON "ballthrow.ico"
!insertmacro REQUIRE OUTFILE "<the installer to write>"
!include "${INFO}"
!insertmacro REQUIRE VERSION "<from INFO>"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "$(MENU_NAME) ${VERSION}"
OutFile "${OUTFILE}"
!ifdef SIGN_UNINSTALLER
  !uninstfinalize `${SIGN_UNINSTALLER} "%1"` = 0 ; backquotes: COMMAND may hold both other quotes
!endif
Icon "${ICON}"
UninstallIcon "${ICON}"

; MultiUser asks for the highest level the user has (RequestExecutionLevel highest): an
; administrator confirms the elevation and chooses for whom, anyone else installs for
; themselves without being asked.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
Var CommandLineFolder
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The licence informs: the GPL asks no acceptance of whoever runs the program, so the page
; goes on with a plain "Next".
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LICENSE_BOTTOM)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

; The installer's texts, Russian and English; NSIS takes the user's language, Russian for
; any other but English.
!macro TEXT NAME RUSSIAN ENGLISH
  LangString ${NAME} ${LANG_RUSSIAN} "${RUSSIAN}"
  LangString ${NAME} ${LANG_ENGLISH} "${ENGLISH}"
!macroend
!insertmacro TEXT MENU_NAME "${NAME_RU}" "${NAME_EN}"
!insertmacro TEXT LICENSE_BOTTOM \
  "Программа свободная: её можно запускать, изучать, менять и передавать на условиях этой лицензии. Принимать её для установки не нужно." \
  "The program is free software: you may run, study, change and share it under this licence. You need not accept it to install."
!insertmacro TEXT RUNNING \
  "${NAME_RU} запущена из папки $R0. Закройте её и нажмите «Повтор»." \
  "${NAME_EN} is running from $R0. Close it, then choose Retry."
!insertmacro TEXT REMOVING "Удаление установки в $0 (/$1)" "Removing the installation in $0 (/$1)"
!insertmacro TEXT NOT_REMOVED \
  "${NAME_RU} установлена в $0 (/$1), и эту установку не удалось удалить. Удалите её сначала." \
  "${NAME_EN} is installed in $0 (/$1) and could not be removed: uninstall it first."

; The installer's version resource, a table in each language. The uninstaller is written
; from the same stub and carries the same table, so its description names both.
VIProductVersion "${VERSION_DOTS}"
!macro VERSION_TABLE LANG DESCRIPTION
  VIAddVersionKey /LANG=${LANG} "ProductName" "${PRODUCT}"
  VIAddVersionKey /LANG=${LANG} "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG} "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=${LANG} "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG} "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG} "LegalCopyright" "${COPYRIGHT}"
  VIAddVersionKey /LANG=${LANG} "OriginalFilename" "${SETUP_NAME}"
!macroend
!insertmacro VERSION_TABLE ${LANG_RUSSIAN} "${NAME_RU}: установка и удаление"
!insertmacro VERSION_TABLE ${LANG_ENGLISH} "${NAME_EN} setup and removal"

; /D= sets $INSTDIR before .onInit, and each of MultiUser's mode functions sets it again to
; the mode's default or the folder of an earlier installation, then calls this.
Function KeepCommandLineFolder
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $CommandLineFolder $INSTDIR ; empty without /D=
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Waits until no copy of the program runs from FOLDER: a running program's .exe cannot be
; opened for writing (Windows holds its image), which is exactly what would keep it from
; being replaced or removed. Asks the user to close it, again and again (Retry), or gives
; up (Cancel; at once under /S): the installation or removal stops with exit code 2 before
; anything has changed.
!macro CLOSE_RUNNING UN
Function ${UN}CloseRunning ; FOLDER on the stack
  Exch $R0
  Push $R1
  retry:
    IfFileExists "$R0\ballthrow.exe" 0 done
    ClearErrors
    FileOpen $R1 "$R0\ballthrow.exe" a
    IfErrors 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort
  closed:
    FileClose $R1
  done:
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING ""
!insertmacro CLOSE_RUNNING "un."

; An earlier installation elsewhere (for the other mode, or for this one in another folder)
; is removed first by its own uninstaller, run in place so that it ends before this goes
; on, so that the Start menu and Add/Remove Programs show one entry and no old copy stays
; behind. Removing one for all users takes an administrator.
!macro REMOVE_EARLIER ROOT MODE SAME_MODE
  ReadRegStr $0 ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $1 "${SAME_MODE}/$0"
  ${If} $0 != ""
  ${AndIf} $1 != "same/$INSTDIR"
    Push $0
    Call CloseRunning
    StrCpy $1 "${MODE}"
    ReadRegStr $3 ${ROOT} "${UNINSTALL_KEY}" "MadeFolder"
    DetailPrint "$(REMOVING)"
    ClearErrors
    ExecWait '"$0\uninstall.exe" /${MODE} /S _?=$0' $2
    ${If} ${Errors}
    ${OrIf} $2 != 0
      MessageBox MB_OK|MB_ICONSTOP "$(NOT_REMOVED)" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    Delete "$0\uninstall.exe"
    !insertmacro REMOVE_FOLDERS "$0" "$3"
    ReadRegStr $2 ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $2 != ""
      MessageBox MB_OK|MB_ICONSTOP "$(NOT_REMOVED)" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
  ${EndIf}
!macroend

; Removes FOLDER once empty and, up to TOP (the highest folder its installation made, from
; the entry's MadeFolder), each folder above it that is empty then: an installation into
; C:\Tools\Ball Throw that made C:\Tools leaves neither behind.
!macro REMOVE_FOLDERS FOLDER TOP
  RMDir "${FOLDER}"
  StrCpy $R2 "${FOLDER}"
  StrCpy $R3 "${TOP}"
  ${If} $R3 != ""
    ${DoWhile} $R2 != $R3
      ${GetParent} "$R2" $R2
      ${If} $R2 == ""
        ${ExitDo}
      ${EndIf}
      RMDir "$R2"
    ${Loop}
  ${EndIf}
!macroend

; The Start-menu entry under each name it may have had: either language's, and the
; program's plain name of the first releases.
!macro DELETE_SHORTCUTS
  Delete "$SMPROGRAMS\${NAME_RU}.lnk"
  Delete "$SMPROGRAMS\${NAME_EN}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
!macroend

Section
  Push $INSTDIR
  Call CloseRunning
  ${If} $MultiUser.InstallMode == AllUsers
    !insertmacro REMOVE_EARLIER HKCU CurrentUser other
    !insertmacro REMOVE_EARLIER HKLM AllUsers same
  ${Else}
    !insertmacro REMOVE_EARLIER HKLM AllUsers other
    !insertmacro REMOVE_EARLIER HKCU CurrentUser same
  ${EndIf}
  ; The highest folder this installation makes, for the uninstaller (REMOVE_FOLDERS); none
  ; when the folder is there already, where a reinstallation keeps what the first made.
  StrCpy $0 "$INSTDIR"
  StrCpy $3 ""
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $3 "$0"
    ${GetParent} "$0" $0
    ${If} $0 == ""
      ${ExitDo}
    ${EndIf}
  ${Loop}
  SetOutPath "$INSTDIR"
  File "${STAGE}\ballthrow.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The program's own icon (MAINICON) for the Start menu, under the name in the user's
  ; language, the one a search for it finds.
  !insertmacro DELETE_SHORTCUTS
  CreateShortcut "$SMPROGRAMS\$(MENU_NAME).lnk" "$INSTDIR\ballthrow.exe" "" "$INSTDIR\ballthrow.exe" 0
  ; SHCTX: HKLM for all users, HKCU for the current one (MultiUser's choice).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "$(MENU_NAME)"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ballthrow.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  ; The size Add/Remove Programs shows, in KiB: the folder as installed.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $3 != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "MadeFolder" "$3"
  ${EndIf}
SectionEnd

Section "Uninstall"
  Push $INSTDIR
  Call un.CloseRunning
  !insertmacro DELETE_SHORTCUTS
  Delete "$INSTDIR\ballthrow.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "MadeFolder"
  !insertmacro REMOVE_FOLDERS "$INSTDIR" "$0"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
