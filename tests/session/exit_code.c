/* SPDX-FileCopyrightText: 2027 The ballthrow developers
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * Exit codes as Windows tells them (GetExitCodeProcess), for the wine tests. Under wine
 * the status of a program's Linux process is not that code: once the program has told
 * wine's server it is ending, the server kills its Linux side with SIGKILL should that
 * still run half a second later, as it may on a loaded machine.
 *
 *   exit_code NAME
 *   exit_code --run FILE COMMAND...
 *
 * The first holds the one running process whose executable is named NAME (ballthrow.exe,
 * say), says "watching" on its standard output (from then on its end cannot be missed),
 * and once it has ended says "exit CODE". It exits 1 when no process or more than one has
 * that name.
 *
 * The second runs COMMAND (its words as this program's command line has them, so quoted
 * as Windows quotes them) with this program's standard handles, and once it has ended
 * writes "exit CODE" to FILE and exits with CODE. It exits 1, writing nothing, when
 * COMMAND cannot be started.
 */
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <stdio.h>

// What follows the first word of the command line P, after its blanks; a word is quoted
// or not as CommandLineToArgvW takes it (this program's own words have no quote within).
static wchar_t *skip_word(wchar_t *p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    for (int quoted = 0; *p && (quoted || (*p != L' ' && *p != L'\t')); ++p) {
        if (*p == L'"')
            quoted = !quoted;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

static int run(const wchar_t *file)
{
    wchar_t *command = skip_word(skip_word(skip_word(GetCommandLineW())));
    STARTUPINFOW startup = {.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &child)) {
        fprintf(stderr, "exit_code: %ls cannot be started (error %lu)\n", command, GetLastError());
        return 1;
    }
    CloseHandle(child.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(child.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(child.hProcess, &code)) {
        fprintf(stderr, "exit_code: the end of %ls cannot be had (error %lu)\n", command, GetLastError());
        return 1;
    }
    FILE *out = _wfopen(file, L"w");
    if (!out || fprintf(out, "exit %lu\n", code) < 0 || fclose(out) != 0) {
        fprintf(stderr, "exit_code: %ls cannot be written\n", file);
        return 1;
    }
    return (int)code;
}

int main(void)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc >= 4 && wcscmp(argv[1], L"--run") == 0)
        return run(argv[2]);
    if (!argv || argc != 2) {
        fprintf(stderr, "usage: exit_code NAME | exit_code --run FILE COMMAND...\n");
        return 2;
    }
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "exit_code: no list of processes (error %lu)\n", GetLastError());
        return 1;
    }
    PROCESSENTRY32W entry = {.dwSize = sizeof entry};
    DWORD id = 0;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, argv[1]) == 0) {
            id = entry.th32ProcessID;
            ++count;
        }
    }
    CloseHandle(snapshot);
    if (count != 1) {
        fprintf(stderr, "exit_code: %d processes have that name, not 1\n", count);
        return 1;
    }
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) {
        fprintf(stderr, "exit_code: the process cannot be opened (error %lu)\n", GetLastError());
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
