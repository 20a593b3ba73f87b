#include "ui/win32/desktop_shell.h"

#include <exdisp.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace {

// Releases a COM pointer when it goes out of scope.
template <typename Interface>
struct Held {
    Interface* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p != nullptr) {
            p->Release();
        }
    }
    void** out() { return reinterpret_cast<void**>(&p); }
};

// A string variant that frees its string when it goes out of scope.
struct TextVariant {
    VARIANT v;
    explicit TextVariant(const wchar_t* text) {
        VariantInit(&v);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(text);
    }
    TextVariant(const TextVariant&) = delete;
    TextVariant& operator=(const TextVariant&) = delete;
    ~TextVariant() { VariantClear(&v); }
};

// A step failed when it says so, or when it says it succeeded but gave no object.
HRESULT stepResult(HRESULT result, const void* object) {
    if (FAILED(result)) {
        return result;
    }
    return object != nullptr ? S_OK : E_POINTER;
}

// The desktop shell's dispatch object (IShellDispatch2), reached through the desktop's own
// window; S_OK and `shell` set, or the result of the step that failed.
HRESULT desktopShellDispatch(IShellDispatch2** shell) {
    Held<IShellWindows> windows;
    HRESULT result =
        CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows, windows.out());
    result = stepResult(result, windows.p);
    if (FAILED(result)) {
        return result;
    }
    VARIANT location;
    VariantInit(&location);
    V_VT(&location) = VT_I4;
    V_I4(&location) = CSIDL_DESKTOP;
    VARIANT root;
    VariantInit(&root);
    long window = 0;
    Held<IDispatch> desktop;
    result = windows.p->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &desktop.p);
    // S_FALSE: no desktop window.
    if (result != S_OK || desktop.p == nullptr) {
        return result == S_OK ? E_POINTER : result;
    }
    Held<IServiceProvider> services;
    result = desktop.p->QueryInterface(IID_IServiceProvider, services.out());
    result = stepResult(result, services.p);
    if (FAILED(result)) {
        return result;
    }
    Held<IShellBrowser> browser;
    result = services.p->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.out());
    result = stepResult(result, browser.p);
    if (FAILED(result)) {
        return result;
    }
    Held<IShellView> view;
    result = browser.p->QueryActiveShellView(&view.p);
    result = stepResult(result, view.p);
    if (FAILED(result)) {
        return result;
    }
    Held<IDispatch> background;
    result = view.p->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.out());
    result = stepResult(result, background.p);
    if (FAILED(result)) {
        return result;
    }
    Held<IShellFolderViewDual> folderView;
    result = background.p->QueryInterface(IID_IShellFolderViewDual, folderView.out());
    result = stepResult(result, folderView.p);
    if (FAILED(result)) {
        return result;
    }
    Held<IDispatch> application;
    result = folderView.p->get_Application(&application.p);
    result = stepResult(result, application.p);
    if (FAILED(result)) {
        return result;
    }
    result = application.p->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(shell));
    return stepResult(result, *shell);
}

DWORD WINAPI openPageThread(void* parameter) {
    // The address is ASCII: each byte widens to its character.
    const char* const address = static_cast<const char*>(parameter);
    wchar_t wide[512];
    unsigned length = 0;
    while (address[length] != '\0' && length + 1 < sizeof wide / sizeof wide[0]) {
        wide[length] = static_cast<wchar_t>(static_cast<unsigned char>(address[length]));
        ++length;
    }
    wide[length] = L'\0';
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    openPage(wide, {openThroughDesktopShell, openDirectly});
    if (SUCCEEDED(initialised)) {
        CoUninitialize();
    }
    return 0;
}

}  // namespace

HRESULT openThroughDesktopShell(const wchar_t* address) {
    Held<IShellDispatch2> shell;
    HRESULT result = desktopShellDispatch(&shell.p);
    if (result != S_OK) {
        return result;
    }
    const BSTR file = SysAllocString(address);
    if (file == nullptr) {
        return E_OUTOFMEMORY;
    }
    TextVariant arguments(L"");
    TextVariant folder(L"");
    TextVariant operation(L"open");
    VARIANT show;
    VariantInit(&show);
    V_VT(&show) = VT_I4;
    V_I4(&show) = SW_SHOWNORMAL;
    result = shell.p->ShellExecute(file, arguments.v, folder.v, operation.v, show);
    SysFreeString(file);
    return SUCCEEDED(result) ? S_OK : result;
}

bool openDirectly(const wchar_t* address) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    const wchar_t* const directory = length > 0 && length < MAX_PATH ? folder : nullptr;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address, nullptr, directory, SW_SHOWNORMAL));
    return result > 32;
}

void openPage(const wchar_t* address, const PageOpeners& openers) {
    if (openers.throughDesktop(address) != S_OK) {
        openers.directly(address);
    }
}

void openPageInBackground(const char* address) {
    // Without a thread (the system is out of resources) no page opens: opening it here would
    // hold the window.
    const HANDLE thread = CreateThread(nullptr, 0, openPageThread, const_cast<char*>(address), 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    }
}
