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
// Posted when a form of the program was minimised on its own (another program asked it to): the application
// minimises as a whole instead, once the form's own minimise is over.
constexpr UINT kMinimizeApplication = WM_APP + 3;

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
    // Work still running is of no use now: asked to stop, and waited for a moment only, never for a read that
    // does not end (each thread keeps what it uses alive itself).
    std::vector<HANDLE> running;
    for (const auto& work : m_works) {
        work->work->Stop();
        if (work->ran && running.size() < MAXIMUM_WAIT_OBJECTS) {
            running.push_back(work->ran.Get());
        }
    }
    if (!running.empty()) {
        WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), TRUE, kEndWaitMilliseconds);
    }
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
        // no keys. The form the user was in takes the activation at once, before this window takes the focus,
        // so the focus passes straight to that form's control; a form that cannot take it yet (still hidden)
        // gets it after the current message.
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (!BoxShown()) {
                EnableAfterBox();
            }
            if (HandOnActivation()) {
                return 0;
            }
            PostMessageW(m_appWindow, kHandOnActivation, 0, 0);
        }
        break;
    case kHandOnActivation: HandOnActivation(); return 0;
    case kMinimizeApplication:
        if (AnyFormIconic()) {
            MinimizeApplication();
        }
        return 0;
    case kWorkEndedMessage: FinishEndedWork(); return 0;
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
            // The entry comes back without taking the activation: the restored form takes it, and with it the
            // focus goes straight to its control.
            ShowWindow(m_appWindow, SW_SHOWNOACTIVATE);
            RestoreAfterMinimize();
            if (m_application) {
                m_application->Restored();
            }
            return 0;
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

void Win32Host::CheckActivationLater() { PostMessageW(m_appWindow, kHandOnActivation, 0, 0); }

void Win32Host::MinimizeApplicationLater() { PostMessageW(m_appWindow, kMinimizeApplication, 0, 0); }

bool Win32Host::AnyFormIconic() const
{
    if (m_application) {
        for (ui::Form* form : m_application->Forms()) {
            const auto* peer = static_cast<const Peer*>(form->Peer());
            if (peer && IsIconic(peer->Window())) {
                return true;
            }
        }
    }
    return false;
}

// The form the user was last in, if it can take the activation now; else the main window, if it can. Only
// while the activation rests on this window, or on a form of the program that has been hidden.
bool Win32Host::HandOnActivation()
{
    HWND active = GetActiveWindow();
    const bool onHiddenForm = active && ControlFromWindow(active) && !IsWindowVisible(active);
    if ((active != m_appWindow && !onHiddenForm) || IsIconic(m_appWindow) || m_handingOn) {
        return false;
    }
    auto usable = [](HWND window) {
        return window && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window);
    };
    HWND target = usable(m_lastActiveForm) ? m_lastActiveForm : nullptr;
    if (!target && m_application && m_application->MainForm()) {
        auto* peer = static_cast<Peer*>(m_application->MainForm()->Peer());
        target = (peer && usable(peer->Window())) ? peer->Window() : nullptr;
    }
    if (!target || target == active) {
        return false;
    }
    m_handingOn = true;
    SetForegroundWindow(target);
    SetActiveWindow(target);
    m_handingOn = false;
    return GetActiveWindow() == target;
}

namespace {

struct BoxSearch {
    HWND owner;
    bool found = false;
};

BOOL CALLBACK FindShownBox(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<BoxSearch*>(context);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner && lstrcmpW(name, L"#32770") == 0) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool Win32Host::BoxShown() const
{
    BoxSearch search{m_appWindow};
    EnumThreadWindows(GetCurrentThreadId(), FindShownBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The box has left the screen: the windows it disabled take input again before the activation comes back.
void Win32Host::EnableAfterBox()
{
    std::vector<HWND> windows;
    windows.swap(m_disabledForBox);
    for (HWND window : windows) {
        if (IsWindow(window)) {
            EnableWindow(window, TRUE);
        }
    }
}

void Win32Host::RestoreAfterMinimize()
{
    std::vector<HWND> windows;
    windows.swap(m_hiddenByMinimize);
    for (HWND window : windows) {
        if (IsWindow(window)) {
            // A form that was minimised on its own comes back at its place, not as an iconic strip.
            ShowWindow(window, IsIconic(window) ? SW_SHOWNOACTIVATE : SW_SHOW);
        }
    }
    if (!windows.empty()) {
        SetForegroundWindow(windows.front());
    }
}

} // namespace win32
