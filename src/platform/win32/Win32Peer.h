// The window behind one windowed control: creation, showing, painting, mouse, keys and focus, and (in
// Win32Frame.cpp) the skinned frame's share of a form's messages. Included only by the Win32 layer.
#pragma once

#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Host.h"
#include "ui/Form.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace win32 {

inline int XOfParam(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
inline int YOfParam(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

DWORD FormStyle(const ui::Form& form);
DWORD FormExStyle(const ui::Form& form);

class Peer final : public ui::WindowPeer {
public:
    Peer(Win32Host& host, ui::Control& control) : m_host(host), m_control(control) {}
    ~Peer() override;

    void Create();
    // The window being made for this peer, from its first message on.
    void Attach(HWND window) { m_window = window; }
    HWND Window() const { return m_window; }
    ui::Control& Control() { return m_control; }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return m_originalProc ? CallWindowProcW(m_originalProc, m_window, message, wParam, lParam)
                              : DefWindowProcW(m_window, message, wParam, lParam);
    }

    void SetBounds(gfx::Rect b) override
    {
        SetWindowPos(m_window, nullptr, b.left, b.top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override { EnableWindow(m_window, enabled); }
    void AccessibleStateChanged() override;
    void DialogStarted(bool started) override;
    void SetText(const std::wstring& text) override { SetWindowTextW(m_window, text.c_str()); }
    std::wstring Text() const override;
    void Invalidate() override { InvalidateRect(m_window, nullptr, FALSE); }
    void SetFocus() override { ::SetFocus(m_window); }
    void BringToFront() override;
    void SetMouseCapture(bool capture) override;
    // The user left this window (see ui::PressEnd): every press in it ends without its action, the caption
    // buttons' of a skinned frame too.
    void EndPresses(ui::PressEnd why);
    // Only the skinned frame's press: the focus moved within the window while a caption button was held.
    void EndFramePress(ui::PressEnd why);

private:
    void OnPaint();
    void OnMouse(ui::MouseEvent::Type type, ui::MouseButton button, LPARAM lParam);
    void OnFocus(bool focused, HWND previous);
    void OnActivate(WPARAM wParam);
    // A tool is told of a change of the control's states once the input waiting has been handled, and only
    // when they differ from those it was last told of (see AccessibleStateChanged).
    void AnnounceStateLater();
    void AnnounceState();
    void FollowWindowRect();
    ui::Form* AsForm() { return dynamic_cast<ui::Form*>(&m_control); }
    ui::FrameOwner* Frame()
    {
        ui::Form* form = AsForm();
        ui::FrameOwner* frame = form ? form->GetFrameOwner() : nullptr;
        return (frame && frame->Skinned()) ? frame : nullptr;
    }

    // Win32Frame.cpp
    bool HandleFrame(ui::FrameOwner& frame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    gfx::Size WindowSize() const;
    gfx::Point ToWindow(POINT screen) const;
    // The whole frame, or only `area` of it (window coordinates).
    void PaintFrame(std::optional<gfx::Rect> area = std::nullopt);
    void ValidateFrame();
    std::optional<gfx::Rect> NonClientUpdateArea(WPARAM region) const;
    void UpdateShape();
    bool HasNonClientArea() const;
    void FrameMouse(ui::FrameOwner& frame, ui::MouseEvent::Type type, ui::MouseButton button, gfx::Point at);
    // Runs one step of the frame's state machine and carries out its response: capture, repaint, and what
    // accessibility tools are told of the caption buttons.
    void FrameStep(const std::function<ui::FrameResponse()>& step);
    void UpdateHoverTimer(ui::FrameOwner& frame);
    void FollowPointer(ui::FrameOwner& frame);
    void FollowPointerTo(ui::FrameOwner& frame, std::optional<gfx::Point> pointer);

    Win32Host& m_host;
    ui::Control& m_control;
    HWND m_window = nullptr;
    WNDPROC m_originalProc = nullptr;
    // The window shape last handed to the system; setting the same again would cost a round trip for nothing.
    std::optional<std::vector<gfx::Rect>> m_shape;
    bool m_trackingLeave = false;
    bool m_frameCapture = false;
    bool m_hoverTimer = false;
    bool m_announcing = false;
    long m_announcedState = 0;
    TitleBarSnapshot m_announcedTitleBar;
};

// The peer behind a window of the program, or nullptr.
Peer* PeerOf(HWND window);

// Runs a window procedure's body; an error that escapes it goes to the application's error handler.
template <typename F>
LRESULT Guarded(F&& body, LRESULT onError)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ReportEscapedError(e.what());
    } catch (...) {
        ReportEscapedError("Unexpected error");
    }
    return onError;
}

} // namespace win32
