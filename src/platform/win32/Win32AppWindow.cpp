// The application window: the invisible owner of the program's windows and boxes that carries the taskbar
// entry; minimising and restoring the application; handing activation on to the form the user was in; the
// read-only diagnostics query.
#include "platform/win32/Win32Peer.h"

#include "ui/Application.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"SetupLauncherApplication";

// Posted to the application window when it has become active: by then the window that closed (a message
// box, a dialog) is gone and the program's windows are enabled again.
constexpr UINT kHandOnActivation = WM_APP + 1;

// The bytes in use in all of the process's heaps (the C runtime's, the system's and the program's own):
// what a leak makes grow, whoever allocated it. Private memory would do too, but Wine reports it as 0.
LRESULT HeapBytesInUse()
{
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    }
    uint64_t total = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i])) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                total += entry.cbData;
            }
        }
        HeapUnlock(heaps[i]);
    }
    return static_cast<LRESULT>(std::min<uint64_t>(total, static_cast<uint64_t>(INTPTR_MAX)));
}

LRESULT CALLBACK AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Host* host = TheHost();
    if (!host || host->ApplicationWindow() != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded([&] { return host->ApplicationWindowProc(message, wParam, lParam); }, 0);
}

} // namespace

Win32Host::Win32Host(HINSTANCE instance, int showCommand)
    : m_instance(instance), m_showCommand(showCommand), m_measureDc(CreateCompatibleDC(nullptr))
{
    SetTheHost(this);
    m_icon = LoadIconW(instance, L"MAINICON");
    m_smallIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    RegisterClassOnce(instance, kApplicationClass, 0, AppWindowProc, m_icon, m_smallIcon);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    // Zero-sized but shown while a window of the program is: it carries the one taskbar entry.
    m_appWindow = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU |
                                  WS_MINIMIZEBOX, x, y, 0, 0, nullptr, nullptr, instance, nullptr);
    ++Counts().windows;
    m_diagnosticsMessage = RegisterWindowMessageW(L"SetupLauncher.Diagnostics");
}

Win32Host::~Win32Host()
{
    if (m_appWindow) {
        DestroyWindow(m_appWindow);
        --Counts().windows;
    }
    SetTheHost(nullptr);
}

int Win32Host::TakeFirstShowCommand()
{
    if (m_firstShowDone) {
        return SW_SHOW;
    }
    m_firstShowDone = true;
    return m_showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOW;
}

void Win32Host::UpdateApplicationWindow()
{
    bool anyVisible = false;
    if (m_application) {
        for (ui::Form* form : m_application->Forms()) {
            anyVisible = anyVisible || form->Showing();
        }
    }
    if (anyVisible && !IsWindowVisible(m_appWindow)) {
        ShowWindow(m_appWindow, SW_SHOWNA);
    } else if (!anyVisible && IsWindowVisible(m_appWindow) && !IsIconic(m_appWindow)) {
        ShowWindow(m_appWindow, SW_HIDE);
    }
}

LRESULT Win32Host::ApplicationWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read-only counts for the program's own health checks: 0 live windows, 1 GDI objects, 2 heap bytes in use.
    if (message == m_diagnosticsMessage && m_diagnosticsMessage != 0) {
        switch (wParam) {
        case 0: return Counts().windows;
        case 1: return Counts().gdiObjects;
        default: return HeapBytesInUse();
        }
    }
    switch (message) {
    case WM_ACTIVATE:
        // Closing a box or a window of the program activates its owner, this invisible window, which takes
        // no keys: the user's window gets the activation (and so its focused control) back.
        if (LOWORD(wParam) != WA_INACTIVE) {
            PostMessageW(m_appWindow, kHandOnActivation, 0, 0);
        }
        break;
    case kHandOnActivation: HandOnActivation(); return 0;
    case WM_CLOSE:
        if (m_application && m_application->MainForm()) {
            m_application->MainForm()->Close();
        }
        return 0;
    case WM_ENDSESSION:
        if (wParam && m_application) {
            m_application->Terminate();
        }
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_DISPLAYCHANGE: m_displayBitsPerPixel = 0; break; // asked afresh at the next drawing
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            MinimizeApplication(); // from the taskbar: the program's windows go with it
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            const LRESULT result = DefWindowProcW(m_appWindow, message, wParam, lParam);
            RestoreAfterMinimize();
            if (m_application) {
                m_application->Restored();
            }
            return result;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && !m_hiddenByMinimize.empty()) {
            RestoreAfterMinimize();
        }
        break;
    default: break;
    }
    return DefWindowProcW(m_appWindow, message, wParam, lParam);
}


void Win32Host::SetApplicationTitle(const std::wstring& title) { SetWindowTextW(m_appWindow, title.c_str()); }

void Win32Host::ShowApplication(ui::ShowCommand command)
{
    if (command == ui::ShowCommand::MinimizedNoActivate) {
        m_firstShowDone = true;
        ShowWindow(m_appWindow, SW_SHOWMINNOACTIVE);
    }
}

// The program's windows leave the screen and the taskbar entry stays; restoring brings them back as they
// were, without showing them anew (so nothing is reloaded).
void Win32Host::MinimizeApplication()
{
    // Nothing of the program keeps the activation (and so the keys) while it is minimised: the focus must not
    // stay on a control that is no longer on the screen.
    if (GetActiveWindow()) {
        SetActiveWindow(nullptr);
    }
    m_hiddenByMinimize.clear();
    if (m_application) {
        for (ui::Form* form : m_application->Forms()) {
            auto* peer = static_cast<Peer*>(form->Peer());
            if (peer && IsWindowVisible(peer->Window())) {
                m_hiddenByMinimize.push_back(peer->Window());
            }
        }
    }
    for (HWND window : m_hiddenByMinimize) {
        ShowWindow(window, SW_HIDE);
    }
    ShowWindow(m_appWindow, SW_MINIMIZE);
}

void Win32Host::WindowGone(HWND window)
{
    if (m_lastActiveForm == window) {
        m_lastActiveForm = nullptr;
    }
    m_hiddenByMinimize.erase(std::remove(m_hiddenByMinimize.begin(), m_hiddenByMinimize.end(), window),
                             m_hiddenByMinimize.end());
}

// The form the user was last in, if it can take the activation now; else the main window, if it can.
void Win32Host::HandOnActivation()
{
    if (GetActiveWindow() != m_appWindow || IsIconic(m_appWindow)) {
        return;
    }
    auto usable = [](HWND window) {
        return window && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
    };
    HWND target = usable(m_lastActiveForm) ? m_lastActiveForm : nullptr;
    if (!target && m_application && m_application->MainForm()) {
        auto* peer = static_cast<Peer*>(m_application->MainForm()->Peer());
        target = (peer && usable(peer->Window())) ? peer->Window() : nullptr;
    }
    if (target) {
        SetForegroundWindow(target);
        SetActiveWindow(target);
    }
}

void Win32Host::RestoreAfterMinimize()
{
    std::vector<HWND> windows;
    windows.swap(m_hiddenByMinimize);
    for (HWND window : windows) {
        if (IsWindow(window)) {
            ShowWindow(window, SW_SHOW);
        }
    }
    if (!windows.empty()) {
        SetForegroundWindow(windows.front());
    }
}

} // namespace win32
