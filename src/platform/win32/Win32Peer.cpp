// The window behind each windowed control: creation, showing, painting, and the translation of its messages
// into portable events. The skinned frame's messages are in Win32Frame.cpp.
#include "platform/win32/Win32Peer.h"

#include "core/Text.h"
#include "platform/win32/Win32Accessible.h"

#include <algorithm>

namespace win32 {

namespace {

constexpr wchar_t kPeerProperty[] = L"SetupLauncher.Peer";
constexpr UINT_PTR kAnnounceTimer = 2; // the skinned frame's hover timer is 1

LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

DWORD FormStyle(const ui::Form& form)
{
    switch (form.GetBorderStyle()) {
    case ui::BorderStyle::None: return WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    case ui::BorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    default: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    }
}

DWORD FormExStyle(const ui::Form& form)
{
    return form.GetBorderStyle() == ui::BorderStyle::Dialog ? WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE : 0;
}

Peer* PeerOf(HWND window) { return static_cast<Peer*>(GetPropW(window, kPeerProperty)); }

namespace {

// The keyboard moved from one control of the form to another (Tab, a key, a tool): a caption button held in
// its frame no longer acts. The focus that comes back with the activation (from no window, or from another
// window) moves nothing the user left, so the press that activated the window stays.
void FocusMovedIn(ui::Form& form, HWND previous)
{
    auto* formPeer = static_cast<Peer*>(form.Peer());
    if (formPeer && previous && (previous == formPeer->Window() || IsChild(formPeer->Window(), previous))) {
        formPeer->EndFramePress(ui::PressEnd::FocusMoved);
    }
}

} // namespace

ui::Control* ControlFromWindow(HWND window)
{
    Peer* peer = PeerOf(window);
    return peer ? &peer->Control() : nullptr;
}

HWND WindowFromControl(const ui::Control& control)
{
    const auto* peer = static_cast<const Peer*>(control.Peer());
    return peer ? peer->Window() : nullptr;
}

// Input that arrives together can change a button back and forth before a tool could read it: the move onto it
// with the press (the capture the press takes makes the platform report the pointer once more where it was
// before the move), a press with its release. So the event waits for the timer, which comes only once no input
// is waiting, and then tells of the state a tool will read, once, if it differs from the one last told: the
// window's own, and (for a skinned frame) each caption button's name and state.
void Peer::AccessibleStateChanged() { AnnounceStateLater(); }

void Peer::AnnounceStateLater()
{
    if (!m_announcing) {
        m_announcing = SetTimer(m_window, kAnnounceTimer, USER_TIMER_MINIMUM, nullptr) != 0;
    }
    if (!m_announcing) {
        AnnounceState();
    }
}

void Peer::AnnounceState()
{
    if (m_announcing) {
        KillTimer(m_window, kAnnounceTimer);
        m_announcing = false;
    }
    const long state = AnnouncedState(m_window);
    if (state != m_announcedState) {
        m_announcedState = state;
        RaiseStateChangeEvent(m_window);
    }
    if (Frame()) {
        m_announcedTitleBar = AnnounceTitleBarChanges(m_window, m_announcedTitleBar);
    }
}

void Peer::DialogStarted(bool started)
{
    NotifyWinEvent(started ? EVENT_SYSTEM_DIALOGSTART : EVENT_SYSTEM_DIALOGEND, m_window, OBJID_WINDOW, CHILDID_SELF);
}

Peer::~Peer()
{
    if (m_window) {
        m_host.WindowGone(m_window);
        // A platform control must see its own destruction to free what it holds (the edit control's text and
        // state): its procedure goes back in before the window is destroyed.
        if (m_originalProc) {
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_originalProc));
        }
        RemovePropW(m_window, kPeerProperty);
        DestroyWindow(m_window);
        --Counts().windows;
    }
}

std::wstring Peer::Text() const
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(m_window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool Peer::HasNonClientArea() const
{
    RECT window;
    RECT client;
    return !GetWindowRect(m_window, &window) || !GetClientRect(m_window, &client) ||
           window.right - window.left != client.right || window.bottom - window.top != client.bottom;
}

void Peer::BringToFront()
{
    BringWindowToTop(m_window);
    SetForegroundWindow(m_window);
}

void Peer::SetMouseCapture(bool capture)
{
    if (capture) {
        SetCapture(m_window);
    } else if (GetCapture() == m_window) {
        ReleaseCapture();
    }
}

void Peer::Create()
{
    const std::wstring className = core::Utf8ToWide(m_control.ClassName());
    const gfx::Rect b = m_control.Bounds();
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    const wchar_t* windowClass = className.c_str();
    void* creator = this; // for a class of the program's own
    if (auto* form = AsForm()) {
        RegisterClassOnce(m_host.Instance(), className.c_str(), 0, PeerWindowProc, m_host.Icon(), m_host.SmallIcon());
        parent = m_host.ApplicationWindow();
        style = FormStyle(*form);
        exStyle = FormExStyle(*form);
        if (Frame()) {
            // The frame component draws and operates the whole non-client area; the platform draws none.
            style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
            exStyle = 0;
        }
    } else {
        auto* parentPeer = m_control.Parent() ? static_cast<Peer*>(m_control.Parent()->Peer()) : nullptr;
        parent = parentPeer ? parentPeer->Window() : nullptr;
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (m_control.Visible() ? WS_VISIBLE : 0) |
                (m_control.Enabled() ? 0 : WS_DISABLED) | (m_control.TabStop() ? WS_TABSTOP : 0);
        if (std::string_view(m_control.ClassName()) == "TEdit") {
            windowClass = L"EDIT";
            creator = nullptr;
            style |= ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
        } else {
            RegisterClassOnce(m_host.Instance(), className.c_str(), 0, PeerWindowProc);
        }
    }
    // A window of the program's own class is this peer's from its first message (see PeerWindowProc): the
    // skinned frame's size rule and shape apply as the window is made, and it needs no second placement.
    m_window = CreateWindowExW(exStyle, windowClass, m_control.Caption().c_str(), style, b.left, b.top, b.Width(),
                               b.Height(), parent, nullptr, m_host.Instance(), creator);
    if (!m_window) {
        throw ui::Error("Cannot create the window " + std::string(m_control.ClassName()) + ": " + LastErrorText());
    }
    ++Counts().windows;
    SetPropW(m_window, kPeerProperty, this);
    UpdateShape();
    m_announcedState = AnnouncedState(m_window);
    if (Frame()) {
        m_announcedTitleBar = SnapshotTitleBar(m_window);
    }
    if (windowClass != className.c_str()) {
        m_originalProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditWindowProc)));
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_host.FontFor(m_control.GetFont())), FALSE);
    }
}

void Peer::SetVisible(bool visible)
{
    if (AsForm()) {
        if (visible) {
            m_host.UpdateApplicationWindow();
            const int command = m_host.TakeFirstShowCommand();
            ShowWindow(m_window, Frame() ? SW_SHOW : command); // the skinned frame maximizes by itself
        } else {
            // Hidden without handing the activation to another window: the system would pick the invisible
            // application window (or nothing), and the focus would pass through it. The activation and the
            // focus stay until the next form of the program takes them straight from here (the dialog that
            // opens, the form a closing dialog hands back to); a press here ends now.
            EndPresses(ui::PressEnd::Hidden);
            SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            m_host.UpdateApplicationWindow();
            m_host.CheckActivationLater();
        }
        return;
    }
    ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
}

// The control paints only the part the system asks for, band by band into the back buffer, and each band
// reaches the screen as soon as it is painted: the rest of the buffer may hold anything.
void Peer::OnPaint()
{
    if (ui::Form* form = AsForm(); form && form->PaintWaits()) {
        // Its buttons need not wait with it for its picture: they show first, the picture once it is ready.
        for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            UpdateWindow(child);
        }
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    RECT client;
    GetClientRect(m_window, &client);
    std::string error;
    const gfx::Size size{std::max(1, static_cast<int>(client.right)), std::max(1, static_cast<int>(client.bottom))};
    const gfx::Rect dirty = gfx::Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}.Intersect(
        {0, 0, size.width, size.height});
    if (!dirty.Empty()) {
        const BackBuffer buffer(m_host, dc, BandSize(dirty));
        if (DibCanvas* canvas = buffer.Canvas()) {
            ForEachBand(dirty, [&](gfx::Rect band) {
                canvas->ShowBand(size, band);
                try {
                    ui::PaintWindow(m_control, *canvas, band);
                } catch (const std::exception& e) {
                    if (error.empty()) {
                        error = e.what();
                    }
                }
                BitBlt(dc, band.left, band.top, band.Width(), band.Height(), canvas->Dc(), 0, 0, SRCCOPY);
            });
        }
    }
    EndPaint(m_window, &ps);
    if (!error.empty()) {
        m_host.ReportError(error.c_str());
    }
}

// A form's window sized by someone else than the form (the platform's own maximize, another program): the form
// takes the new bounds, so that its client area is laid out and painted whole at the new size.
void Peer::FollowWindowRect()
{
    RECT r;
    if (GetWindowRect(m_window, &r)) {
        m_control.BoundsChangedOutside({r.left, r.top, r.right, r.bottom});
    }
}

void Peer::OnMouse(ui::MouseEvent::Type type, ui::MouseButton button, LPARAM lParam)
{
    if (type == ui::MouseEvent::Type::Move && !m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    if (type == ui::MouseEvent::Type::Leave) {
        m_trackingLeave = false;
    }
    ui::MouseEvent event;
    event.type = type;
    event.button = button;
    event.position = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    m_control.OnMouse(event);
}

// A form remembers the control that had the focus; activated again, it gives the focus back to it. Left for
// another window, it ends every press in it.
void Peer::OnActivate(WPARAM wParam)
{
    ui::Form* form = AsForm();
    if (LOWORD(wParam) == WA_INACTIVE) {
        EndPresses(ui::PressEnd::Deactivated);
        return;
    }
    if (HIWORD(wParam)) {
        return;
    }
    m_host.FormActivated(m_window);
    form->Activated();
}

void Peer::OnFocus(bool focused, HWND previous)
{
    if (ui::Form* form = m_control.ParentForm(); form && focused) {
        form->ControlFocused(m_control, true);
        FocusMovedIn(*form, previous);
    }
    m_control.OnFocusChanged(focused);
}

void Peer::EndPresses(ui::PressEnd why)
{
    m_control.EndPressTree(why);
    EndFramePress(why);
}

LRESULT Peer::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    using Type = ui::MouseEvent::Type;
    using Button = ui::MouseButton;
    ui::Form* form = AsForm();
    if (ui::FrameOwner* frame = Frame()) {
        LRESULT result = 0;
        if (HandleFrame(*frame, message, wParam, lParam, result)) {
            return result;
        }
    }
    if (IsAccessibleActionMessage(message)) {
        RunAccessibleAction(m_window, wParam);
        return 0;
    }
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_GETOBJECT:
        if (const auto answer = AnswerGetObject(m_window, wParam, lParam)) {
            return *answer;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT:
        // A control whose window is all client area has no frame to draw; the default handling would still
        // fetch and release a window DC for nothing, each time its parent is shown.
        if (!form && !HasNonClientArea()) {
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: OnMouse(Type::Down, Button::Left, lParam); return 0;
    case WM_LBUTTONUP: OnMouse(Type::Up, Button::Left, lParam); return 0;
    case WM_RBUTTONDOWN: OnMouse(Type::Down, Button::Right, lParam); return 0;
    case WM_RBUTTONUP: OnMouse(Type::Up, Button::Right, lParam); return 0;
    case WM_MBUTTONDOWN: OnMouse(Type::Down, Button::Middle, lParam); return 0;
    case WM_MBUTTONUP: OnMouse(Type::Up, Button::Middle, lParam); return 0;
    case WM_MOUSEMOVE: OnMouse(Type::Move, Button::Left, lParam); return 0;
    case WM_MOUSELEAVE: OnMouse(Type::Leave, Button::Left, lParam); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_window) {
            m_control.EndPress(ui::PressEnd::CaptureLost);
        }
        return 0;
    // The system cancels modes when a box or a dialog comes up; its own handling releases the capture too.
    case WM_CANCELMODE: EndPresses(ui::PressEnd::Disabled); break;
    case WM_ENABLE:
        if (!wParam) {
            EndPresses(ui::PressEnd::Disabled);
        }
        AnnounceStateLater(); // the system sends it once per change, whoever makes it
        break;
    case WM_SHOWWINDOW:
        if (!wParam) {
            EndPresses(ui::PressEnd::Hidden);
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            EndPresses(ui::PressEnd::Minimized);
            if (form) {
                m_host.MinimizeApplicationLater(); // by another program's ShowWindow, which sends no command
            }
        } else if (form) {
            FollowWindowRect(); // a size set from outside reaches the form
        }
        break;
    case WM_TIMER:
        if (wParam == kAnnounceTimer) {
            AnnounceState();
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // A form's own minimise (whoever sends it) is the application's: all its windows leave the screen
        // together and come back together; no form is left as an iconic strip of its own.
        if (form && (wParam & 0xFFF0) == SC_MINIMIZE) {
            m_host.MinimizeApplication();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        AnnounceFocusFromNothing(m_window, reinterpret_cast<HWND>(wParam));
        OnFocus(true, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS: OnFocus(false, nullptr); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (m_control.OnKey(KeyEventOf(message, wParam, lParam))) {
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (form) {
            OnActivate(wParam);
            return 0;
        }
        break;
    case WM_SETTEXT: {
        // Whoever changes the text, the control's caption follows it, so what is drawn is the current text.
        const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
        m_control.CaptionChangedOutside(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        PaintFrame();
        return result;
    }
    case WM_CLOSE:
        if (form) {
            form->Close();
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}


namespace {

LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* peer = static_cast<Peer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (peer) {
            peer->Attach(window);
            SetPropW(window, kPeerProperty, peer);
        }
    }
    Peer* peer = PeerOf(window);
    if (!peer) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded([&] { return peer->Handle(message, wParam, lParam); }, 0);
}

// The platform's edit control does the editing; the form only learns where the focus is.
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Peer* peer = PeerOf(window);
    if (!peer) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_SETFOCUS) {
        AnnounceFocusFromNothing(window, reinterpret_cast<HWND>(wParam));
        if (ui::Form* form = peer->Control().ParentForm()) {
            form->ControlFocused(peer->Control(), true);
            FocusMovedIn(*form, reinterpret_cast<HWND>(wParam));
        }
    }
    if (message == WM_GETOBJECT) {
        if (const auto answer = AnswerGetObject(window, wParam, lParam)) {
            return *answer;
        }
    }
    return peer->CallOriginal(message, wParam, lParam);
}

} // namespace

} // namespace win32
