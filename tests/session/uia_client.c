/* SPDX-FileCopyrightText: 2026 The ballthrow developers
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * What a UI Automation client does first, for the wine tests: asks the top-level window
 * captioned CAPTION for its root provider (WM_GETOBJECT with UiaRootObjectId). A program
 * whose toolkit raises UI Automation events only once a client has asked (Qt) raises them
 * from then on, through the UIAutomationCore.dll of its system folder.
 *
 *   uia_client CAPTION
 *
 * Exits 0 once the window has answered, 1 when there is no such window or it does not
 * answer within 10 s.
 */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>

int main(void)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        fprintf(stderr, "usage: uia_client CAPTION\n");
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) {
        fprintf(stderr, "uia_client: no window with that caption\n");
        return 1;
    }
    const LPARAM uiaRootObjectId = -25;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, uiaRootObjectId, SMTO_ABORTIFHUNG, 10000, &result)) {
        fprintf(stderr, "uia_client: the window did not answer (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
