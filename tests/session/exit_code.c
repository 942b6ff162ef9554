/* SPDX-FileCopyrightText: 2027 The ballthrow developers
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * The exit code of the program of a window, as Windows tells it (GetExitCodeProcess), for
 * the wine tests. Under wine the status of the program's Linux process is not that code:
 * once the program has told wine's server it is ending, the server kills its Linux side
 * with SIGKILL should that still run half a second later, as it may on a loaded machine.
 *
 *   exit_code CAPTION
 *
 * Holds the process of the one top-level window captioned CAPTION, says "watching" on its
 * standard output (from then on the program's end cannot be missed), and once the program
 * has ended says "exit CODE". Exits 1 when no window or more than one has that caption.
 */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>

struct Search {
    const wchar_t *caption;
    HWND found;
    int count;
};

static BOOL CALLBACK visit(HWND window, LPARAM data)
{
    struct Search *search = (struct Search *)data;
    wchar_t text[256];
    if (GetWindowTextW(window, text, 256) > 0 && wcscmp(text, search->caption) == 0) {
        search->found = window;
        ++search->count;
    }
    return TRUE;
}

int main(void)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        fprintf(stderr, "usage: exit_code CAPTION\n");
        return 2;
    }
    struct Search search = {argv[1], NULL, 0};
    EnumWindows(visit, (LPARAM)&search);
    if (search.count != 1) {
        fprintf(stderr, "exit_code: %d windows have that caption, not 1\n", search.count);
        return 1;
    }
    DWORD id = 0;
    GetWindowThreadProcessId(search.found, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) {
        fprintf(stderr, "exit_code: the window's process cannot be opened (error %lu)\n", GetLastError());
        return 1;
    }
    printf("watching\n");
    fflush(stdout);
    DWORD code = 0;
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) {
        fprintf(stderr, "exit_code: the process's end cannot be had (error %lu)\n", GetLastError());
        return 1;
    }
    printf("exit %lu\n", code);
    fflush(stdout);
    return 0;
}
