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
; program's own version resource carries too.
Unicode true
Target amd64-unicode ; the 64-bit installer a 64-bit program wants (and 64-bit wine runs)
SetCompressor /SOLID lzma
ManifestDPIAware true ; drawn sharp on high-DPI screens, not scaled up by Windows
SetDateSave off ; no build times in the installer: the same bytes from the same source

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

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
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
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION_DOTS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${TITLE}: установка"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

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

; An installation for the other mode is removed first (by its own uninstaller, run in place
; so that it ends before this goes on), so that the Start menu and Add/Remove Programs show
; one entry. Removing one for all users takes an administrator.
!macro REMOVE_OTHER_MODE ROOT MODE
  ReadRegStr $0 ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    DetailPrint "Removing the installation in $0 (/${MODE})"
    ExecWait '"$0\uninstall.exe" /${MODE} /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
    ReadRegStr $0 ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed in $0 (/${MODE}) and could not be removed: uninstall it first." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
!macroend

Section
  ${If} $MultiUser.InstallMode == AllUsers
    !insertmacro REMOVE_OTHER_MODE HKCU CurrentUser
  ${Else}
    !insertmacro REMOVE_OTHER_MODE HKLM AllUsers
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\ballthrow.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The program's own icon (MAINICON) for the Start menu.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ballthrow.exe" "" "$INSTDIR\ballthrow.exe" 0
  ; SHCTX: HKLM for all users, HKCU for the current one (MultiUser's choice).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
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
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\ballthrow.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
