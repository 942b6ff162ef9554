/* SPDX-FileCopyrightText: 2026 The ballthrow developers
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * A stand-in for UIAutomationCore.dll, for the wine tests only (never shipped): it answers
 * that a UI Automation client listens, and writes each event the program's providers
 * raise, with its text, to the file named by BALLTHROW_UIA_LOG (a Windows path), one line
 * an event, UTF-8, the fields separated by tabs:
 *
 *   root          NAME                       a client was given a window's provider
 *   event         EVENT NAME                 UiaRaiseAutomationEvent
 *   property      PROPERTY NAME VALUE        UiaRaiseAutomationPropertyChangedEvent
 *   notification  NAME KIND PROCESSING DISPLAY ACTIVITY   UiaRaiseNotificationEvent
 *   structure     CHANGE NAME                UiaRaiseStructureChangedEvent
 *   disconnect    NAME                       UiaDisconnectProvider
 *
 * NAME is the element's Name property, fetched from its provider as a client would. A tab,
 * a line break or a backslash in a text is written as \t, \n, \r or \\.
 */
#include <windows.h>
#include <oleauto.h>

#include <stdio.h>
#include <string.h>

/* IRawElementProviderSimple: IUnknown, then its own four methods, in this order. */
typedef struct Provider Provider;
typedef struct {
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(Provider *, REFIID, void **);
    ULONG(STDMETHODCALLTYPE *AddRef)(Provider *);
    ULONG(STDMETHODCALLTYPE *Release)(Provider *);
    HRESULT(STDMETHODCALLTYPE *get_ProviderOptions)(Provider *, int *);
    HRESULT(STDMETHODCALLTYPE *GetPatternProvider)(Provider *, int, IUnknown **);
    HRESULT(STDMETHODCALLTYPE *GetPropertyValue)(Provider *, int, VARIANT *);
    HRESULT(STDMETHODCALLTYPE *get_HostRawElementProvider)(Provider *, Provider **);
} ProviderVtbl;
struct Provider {
    const ProviderVtbl *lpVtbl;
};

enum { UIA_NamePropertyId = 30005 };

typedef struct {
    int id;
    const char *name;
} Named;

/* The ids a Qt provider raises, by the names Microsoft gives them. */
static const Named events[] = {
    {20003, "MenuOpened"}, {20005, "AutomationFocusChanged"}, {20007, "MenuClosed"},
    {20009, "Invoke_Invoked"}, {20012, "SelectionItem_ElementSelected"},
    {20014, "Text_TextSelectionChanged"}, {20015, "Text_TextChanged"},
    {20016, "Window_WindowOpened"}, {20017, "Window_WindowClosed"}, {20024, "LiveRegionChanged"},
    {0, NULL}};
static const Named properties[] = {
    {30005, "Name"}, {30045, "Value_Value"}, {30047, "RangeValue_Value"},
    {30086, "Toggle_ToggleState"}, {30159, "FullDescription"}, {0, NULL}};
static const Named kinds[] = {
    {0, "ItemAdded"}, {1, "ItemRemoved"}, {2, "ActionCompleted"}, {3, "ActionAborted"},
    {4, "Other"}, {-1, NULL}};
static const Named processings[] = {
    {0, "ImportantAll"}, {1, "ImportantMostRecent"}, {2, "All"}, {3, "MostRecent"},
    {4, "CurrentThenMostRecent"}, {-1, NULL}};
static const Named changes[] = {
    {0, "ChildAdded"}, {1, "ChildRemoved"}, {2, "ChildrenInvalidated"},
    {3, "ChildrenBulkAdded"}, {4, "ChildrenBulkRemoved"}, {5, "ChildrenReordered"}, {-1, NULL}};

/* One line being built; a line longer than this is cut short (a report is far shorter). */
static char line[65536];
static size_t used;

static void put(const char *text, size_t length)
{
    if (length > sizeof line - 2 - used)
        length = sizeof line - 2 - used;
    memcpy(line + used, text, length);
    used += length;
}

static void putText(const char *text)
{
    put(text, strlen(text));
}

static void field(const char *text)
{
    put("\t", 1);
    putText(text);
}

static void named(const Named *table, int id)
{
    char number[16];
    for (; table->name; ++table) {
        if (table->id == id) {
            field(table->name);
            return;
        }
    }
    snprintf(number, sizeof number, "%d", id);
    field(number);
}

/* A text field from UTF-16, escaped. */
static void wideField(const wchar_t *text, UINT length)
{
    char utf8[8];
    put("\t", 1);
    for (UINT i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\t' || c == L'\n' || c == L'\r' || c == L'\\') {
            const char escaped[2] = {'\\', c == L'\t' ? 't' : c == L'\n' ? 'n' : c == L'\r' ? 'r' : '\\'};
            put(escaped, 2);
            continue;
        }
        /* A surrogate pair is converted whole. */
        const int units = (c >= 0xD800 && c < 0xDC00 && i + 1 < length) ? 2 : 1;
        const int n = WideCharToMultiByte(CP_UTF8, 0, text + i, units, utf8, sizeof utf8, NULL, NULL);
        if (n > 0)
            put(utf8, (size_t)n);
        i += (UINT)(units - 1);
    }
}

static void bstrField(BSTR text)
{
    wideField(text ? text : L"", text ? SysStringLen(text) : 0);
}

static void variantField(const VARIANT *value)
{
    char number[64];
    switch (value->vt) {
    case VT_BSTR: bstrField(value->bstrVal); return;
    case VT_I4: snprintf(number, sizeof number, "%ld", (long)value->lVal); break;
    case VT_R8: snprintf(number, sizeof number, "%.17g", value->dblVal); break;
    case VT_BOOL: snprintf(number, sizeof number, "%s", value->boolVal ? "true" : "false"); break;
    case VT_EMPTY: number[0] = 0; break;
    default: snprintf(number, sizeof number, "(type %d)", value->vt); break;
    }
    field(number);
}

/* The element's Name, as a client fetches it from the provider. */
static void nameField(Provider *provider)
{
    VARIANT name;
    VariantInit(&name);
    if (provider && SUCCEEDED(provider->lpVtbl->GetPropertyValue(provider, UIA_NamePropertyId, &name))
        && name.vt == VT_BSTR)
        bstrField(name.bstrVal);
    else
        field("");
    VariantClear(&name);
}

static void begin(const char *what)
{
    used = 0;
    putText(what);
}

/* Appends the line to the log, in one write. */
static void end(void)
{
    static HANDLE log = INVALID_HANDLE_VALUE;
    static int opened;
    if (!opened) {
        wchar_t path[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"BALLTHROW_UIA_LOG", path, MAX_PATH);
        opened = 1;
        if (length > 0 && length < MAX_PATH)
            log = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    }
    line[used++] = '\n';
    DWORD written;
    if (log != INVALID_HANDLE_VALUE)
        WriteFile(log, line, (DWORD)used, &written, NULL);
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening(void)
{
    return TRUE;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                                                 Provider *provider)
{
    (void)hwnd, (void)wParam, (void)lParam;
    if (provider) {
        begin("root");
        nameField(provider);
        end();
    }
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, Provider **provider)
{
    (void)hwnd;
    if (!provider)
        return E_INVALIDARG;
    *provider = NULL;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(Provider *provider, int event)
{
    begin("event");
    named(events, event);
    nameField(provider);
    end();
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(Provider *provider, int property,
                                                                            VARIANT oldValue, VARIANT newValue)
{
    (void)oldValue;
    begin("property");
    named(properties, property);
    nameField(provider);
    variantField(&newValue);
    end();
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(Provider *provider, int kind, int processing,
                                                               BSTR displayString, BSTR activityId)
{
    begin("notification");
    nameField(provider);
    named(kinds, kind);
    named(processings, processing);
    bstrField(displayString);
    bstrField(activityId);
    end();
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseStructureChangedEvent(Provider *provider, int change, int *runtimeId,
                                                                   int runtimeIdLength)
{
    (void)runtimeId, (void)runtimeIdLength;
    begin("structure");
    named(changes, change);
    nameField(provider);
    end();
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(Provider *provider)
{
    begin("disconnect");
    nameField(provider);
    end();
    return S_OK;
}
