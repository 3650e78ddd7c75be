// The skinned frame's share of a form's messages: non-client size, painting, activation, hit-testing, the
// caption buttons' mouse handling and hover timer, and the window's shape. The frame component decides.
#include "platform/win32/Win32Peer.h"

#include "platform/win32/Win32Accessible.h"

namespace win32 {

namespace {

constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverInterval = 50;

} // namespace

gfx::Size Peer::WindowSize() const
{
    RECT r;
    GetWindowRect(m_window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

gfx::Point Peer::ToWindow(POINT screen) const
{
    RECT r;
    GetWindowRect(m_window, &r);
    return {screen.x - r.left, screen.y - r.top};
}

// Paints the frame, or the part `area` of it, band by band into the back buffer and copies each band to the
// screen around the client area. What reaches the screen is always what this call painted, so the rest of the
// buffer may hold anything.
void Peer::PaintFrame(std::optional<gfx::Rect> area)
{
    ui::FrameOwner* frame = Frame();
    if (!frame || !IsWindowVisible(m_window)) {
        return;
    }
    const gfx::Size size = WindowSize();
    const gfx::Rect whole{0, 0, size.width, size.height};
    const gfx::Rect dirty = area ? area->Intersect(whole) : whole;
    if (dirty.Empty()) {
        return;
    }
    HDC dc = GetWindowDC(m_window);
    const BackBuffer buffer(m_host, dc, BandSize(dirty));
    if (DibCanvas* canvas = buffer.Canvas()) {
        const gfx::Rect m = frame->Margins();
        ExcludeClipRect(dc, m.left, m.top, size.width - m.right, size.height - m.bottom);
        ForEachBand(dirty, [&](gfx::Rect band) {
            canvas->ShowBand(size, band);
            {
                gfx::ScopedClip clip(*canvas, band);
                frame->PaintFrame(*canvas, size);
            }
            BitBlt(dc, band.left, band.top, band.Width(), band.Height(), canvas->Dc(), 0, 0, SRCCOPY);
        });
        if (dirty == whole) {
            ValidateFrame();
        }
    }
    ReleaseDC(m_window, dc);
}

// The whole frame has just been painted as it is now: a repaint of it that the system has queued meanwhile (the
// showing queues one after the activation has painted it) would paint the same pixels again. The client area
// keeps what it has queued.
void Peer::ValidateFrame()
{
    RECT window;
    RECT client;
    POINT origin{0, 0};
    if (!GetWindowRect(m_window, &window) || !GetClientRect(m_window, &client) || !ClientToScreen(m_window, &origin)) {
        return;
    }
    UniqueRegion frameArea(CreateRectRgn(window.left - origin.x, window.top - origin.y, window.right - origin.x,
                                         window.bottom - origin.y));
    UniqueRegion clientArea(CreateRectRgn(0, 0, client.right, client.bottom));
    if (frameArea && clientArea && CombineRgn(frameArea.Get(), frameArea.Get(), clientArea.Get(), RGN_DIFF) != ERROR) {
        RedrawWindow(m_window, nullptr, frameArea.Get(), RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
    }
}

// The part of the window a WM_NCPAINT asks for: the bounding box of its update region (screen coordinates),
// or the whole window when the message names none.
std::optional<gfx::Rect> Peer::NonClientUpdateArea(WPARAM region) const
{
    RECT box;
    if (region == 1 || region == 0 || GetRgnBox(reinterpret_cast<HRGN>(region), &box) == ERROR) {
        return std::nullopt;
    }
    const gfx::Point topLeft = ToWindow({box.left, box.top});
    return gfx::Rect::FromSize(topLeft.x, topLeft.y, box.right - box.left, box.bottom - box.top);
}

void Peer::UpdateShape()
{
    ui::FrameOwner* frame = Frame();
    if (!frame) {
        return;
    }
    std::vector<gfx::Rect> shape = frame->Shape(WindowSize());
    if (m_shape && *m_shape == shape) {
        return;
    }
    UniqueRegion region = RegionFromRectangles(shape);
    if (SetWindowRgn(m_window, region.Get(), IsWindowVisible(m_window))) {
        region.ReleaseToSystem(); // the system owns the region now
        m_shape = std::move(shape);
    }
}

void Peer::FrameMouse(ui::FrameOwner& frame, ui::MouseEvent::Type type, ui::MouseButton button, gfx::Point at)
{
    ui::MouseEvent event;
    event.type = type;
    event.button = button;
    event.position = at;
    FrameStep([&] { return frame.OnFrameMouse(event, WindowSize()); });
}

void Peer::FrameStep(const std::function<ui::FrameResponse()>& step)
{
    const ui::FrameResponse response = step();
    if (!IsWindow(m_window)) {
        return;
    }
    AnnounceStateLater();
    if (response.captureMouse) {
        m_frameCapture = true;
        SetCapture(m_window);
    }
    if (response.releaseMouse) {
        m_frameCapture = false;
        if (GetCapture() == m_window) {
            ReleaseCapture();
        }
    }
    for (const gfx::Rect& part : response.repaint) {
        PaintFrame(part);
    }
}

void Peer::EndFramePress(ui::PressEnd why)
{
    if (ui::FrameOwner* frame = Frame()) {
        FrameStep([&] { return frame->OnPressEnd(why, WindowSize()); });
    }
}

void Peer::UpdateHoverTimer(ui::FrameOwner& frame)
{
    const bool wanted = frame.HoverTimerWanted();
    if (wanted && !m_hoverTimer) {
        m_hoverTimer = SetTimer(m_window, kHoverTimer, kHoverInterval, nullptr) != 0;
    } else if (!wanted && m_hoverTimer) {
        KillTimer(m_window, kHoverTimer);
        m_hoverTimer = false;
    }
}

// Where the pointer is now, for the caption buttons' looks: over the window (its controls included), or not. A
// held press follows the pointer through the messages its capture brings instead: the system may still report
// the pointer where it was before the move that came with the press, and the press would be shown released and
// pressed again, unannounced.
void Peer::FollowPointer(ui::FrameOwner& frame)
{
    if (m_frameCapture) {
        return;
    }
    POINT p;
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    const bool over = under == m_window || IsChild(m_window, under);
    const auto pointer = over ? std::optional<gfx::Point>(ToWindow(p)) : std::nullopt;
    FollowPointerTo(frame, pointer);
}

// The looks for the pointer at `pointer` (window coordinates; none when it is elsewhere), painted and, where a
// state a tool reads has changed with them, announced.
void Peer::FollowPointerTo(ui::FrameOwner& frame, std::optional<gfx::Point> pointer)
{
    const std::vector<gfx::Rect> parts = frame.OnHoverTimer(pointer, WindowSize());
    for (const gfx::Rect& part : parts) {
        PaintFrame(part);
    }
    if (!parts.empty()) {
        AnnounceStateLater();
    }
}

namespace {

LRESULT HitCode(const ui::FrameHit& hit)
{
    switch (hit.zone) {
    case ui::FrameZone::Client: return HTCLIENT;
    case ui::FrameZone::Caption: return hit.canDrag ? HTCAPTION : HTBORDER;
    case ui::FrameZone::Object: return HTBORDER;
    default: return HTNOWHERE;
    }
}

} // namespace

// The frame's share of the main window's messages; true when the message is fully handled.
bool Peer::HandleFrame(ui::FrameOwner& frame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    using Type = ui::MouseEvent::Type;
    using Button = ui::MouseButton;
    const POINT screen{XOfParam(lParam), YOfParam(lParam)};
    switch (message) {
    case WM_NCCALCSIZE: {
        // The window's rectangle becomes its client rectangle: in the first of the parameters, or (as the
        // window is made) in the one rectangle given.
        RECT& r = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
        const gfx::Rect m = frame.Margins();
        r = {r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
        result = 0;
        return true;
    }
    case WM_NCPAINT: PaintFrame(NonClientUpdateArea(wParam)); result = 0; return true;
    case WM_NCACTIVATE:
        FrameStep([&] { return frame.OnActivate(wParam != FALSE); });
        PaintFrame();
        if (wParam) {
            FollowPointer(frame); // activated under a resting pointer: no mouse message tells where it is
        }
        UpdateHoverTimer(frame);
        result = TRUE;
        return true;
    case WM_NCHITTEST: result = HitCode(frame.HitTest(ToWindow(screen), WindowSize())); return true;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            return false; // the platform's move loop
        }
        FrameMouse(frame, Type::Down, Button::Left, ToWindow(screen));
        result = 0;
        return true;
    case WM_NCLBUTTONUP: FrameMouse(frame, Type::Up, Button::Left, ToWindow(screen)); result = 0; return true;
    case WM_NCRBUTTONDOWN: FrameMouse(frame, Type::Down, Button::Right, ToWindow(screen)); result = 0; return true;
    case WM_NCRBUTTONUP: FrameMouse(frame, Type::Up, Button::Right, ToWindow(screen)); result = 0; return true;
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
    case WM_CONTEXTMENU: result = 0; return true;
    case WM_NCMOUSEMOVE:
        FollowPointerTo(frame, ToWindow(screen));
        UpdateHoverTimer(frame);
        result = 0;
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (m_frameCapture) {
            POINT p{XOfParam(lParam), YOfParam(lParam)};
            ClientToScreen(m_window, &p);
            FrameMouse(frame, message == WM_MOUSEMOVE ? Type::Move : Type::Up, Button::Left, ToWindow(p));
            result = 0;
            return true;
        }
        return false;
    case WM_CAPTURECHANGED:
        if (m_frameCapture && reinterpret_cast<HWND>(lParam) != m_window) {
            m_frameCapture = false;
            FrameStep([&] { return frame.OnPressEnd(ui::PressEnd::CaptureLost, WindowSize()); });
        }
        return false;
    case WM_TIMER:
        if (wParam == kHoverTimer) {
            FollowPointer(frame);
            UpdateHoverTimer(frame);
            result = 0;
            return true;
        }
        return false;
    case WM_ENTERSIZEMOVE:
        frame.OnMoving(true);
        PaintFrame();
        return false;
    case WM_EXITSIZEMOVE:
        frame.OnMoving(false);
        PaintFrame();
        return false;
    case WM_SIZE:
        UpdateShape();
        PaintFrame();
        return false;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const gfx::Size minimum = frame.MinimumSize();
        const gfx::Rect work = m_host.WorkArea();
        info->ptMinTrackSize = {minimum.width, minimum.height};
        info->ptMaxTrackSize = {work.Width(), work.Height()};
        result = 0;
        return true;
    }
    case WM_SYSCOMMAND: {
        // Alt, F10 and Alt+Space open nothing: there is no menu bar, and the system menu opens by the mouse.
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_KEYMENU) {
            result = 0;
            return true;
        }
        const std::optional<ui::WindowCommand> windowCommand = command == SC_MAXIMIZE ? ui::WindowCommand::Maximize
                                                               : command == SC_MINIMIZE ? ui::WindowCommand::Minimize
                                                               : command == SC_RESTORE  ? ui::WindowCommand::Restore
                                                                                        : std::optional<ui::WindowCommand>();
        if (windowCommand && frame.OnWindowCommand(*windowCommand)) {
            result = 0;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace win32
