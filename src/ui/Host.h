// What the form library needs from the platform: one window per windowed control, screen facts, files, the
// shell, message boxes and the message queue. src/platform/win32 is the real host; src/platform/null is the
// headless one for tests. Nothing here includes platform headers.
#pragma once

#include "core/Result.h"
#include "gfx/Canvas.h"
#include "gfx/Picture.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Application;
class Control;
class Form;
class PopupMenu;

class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    // A child's bounds are relative to its parent's client area; a form's are its outer rectangle on the screen.
    virtual void SetBounds(gfx::Rect bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring Text() const = 0;
    virtual void Invalidate() = 0;
    virtual void SetFocus() = 0;
    virtual void BringToFront() {}
    virtual void SetMouseCapture(bool capture) = 0;
    // What accessibility tools are told of the control (pressed, say) may have changed.
    virtual void AccessibleStateChanged() {}
    // The form has become a modal dialog the user is in, or has stopped being one.
    virtual void DialogStarted(bool started) { (void)started; }
};

enum class ShowCommand { Normal, Maximized, MinimizedNoActivate };

// Slow work (reading a file, decoding a picture) done beside the user-interface thread, so that the windows
// answer the user meanwhile. Run may touch only what the work itself holds; Finish, on the user-interface
// thread, hands the result over.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    virtual void Run() = 0;
    virtual void Finish() = 0;
    // Asks Run to stop soon (it polls Stopping); Finish still follows. Any thread.
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }
    // The host's record that Finish has been called; the user-interface thread's only.
    bool TakeFinish() { return !std::exchange(m_finished, true); }

private:
    std::atomic<bool> m_stop{false};
    bool m_finished = false;
};

class Host {
public:
    virtual ~Host() = default;
    // The application tells its host about itself for the time it lives.
    virtual void Attach(Application* application) = 0;
    virtual std::unique_ptr<WindowPeer> CreatePeer(Control& control) = 0;
    // Outer size minus client size for a form with this border style (the skinned frame overrides it).
    virtual gfx::Size NonClientSize(const Form& form) = 0;
    virtual gfx::Size VirtualScreenSize() = 0;
    // The primary display less its taskbars, in screen coordinates.
    virtual gfx::Rect WorkArea() = 0;
    // Shows the menu at a screen point over the form and tracks it until it is chosen from or dismissed.
    virtual void RunPopupMenu(PopupMenu& menu, gfx::Point screenPoint, Form& owner) = 0;
    virtual int ScreenPixelsPerInch() = 0;
    virtual int DisplayBitsPerPixel() = 0;
    // The height of "0" in this font on the screen, as the form scaling rule measures it.
    virtual int TextHeight(const gfx::Font& font) = 0;
    virtual gfx::Size MeasureText(const gfx::Font& font, std::wstring_view text) = 0;
    virtual std::wstring ModuleFileName() = 0;
    // The text in lower case by the platform's own rules, for every script.
    virtual std::wstring LowerCase(std::wstring_view text) = 0;
    // What background work loads a picture with: the file opened as a source to read as the picture needs
    // ("Cannot open file %s" when it cannot be opened), and the picture the platform loaded ahead from the file (and may have
    // decoded), handed over once and only while the path still names that file, not written to since (nullptr
    // otherwise; no function when nothing is loaded ahead). Both may wait, may be called from any thread, and
    // stay usable once the host is gone.
    struct WorkFiles {
        std::function<core::Result<std::shared_ptr<const gfx::ByteSource>>(const std::wstring& path)> open;
        std::function<std::unique_ptr<gfx::Picture>(const std::wstring& path, const gfx::StopRequest& stop)>
            takeReadAhead;
    };
    virtual WorkFiles FilesForWork() = 0;
    // Runs the work's Run on a thread of its own, then its Finish on this thread from the message loop (or from
    // WaitForWork, whichever comes first), exactly once, unless the program ends first. Without a thread (the
    // system refused one) Run runs here and now.
    virtual void StartWork(std::shared_ptr<BackgroundWork> work) = 0;
    // Waits at most this long for the work's Run to return; if it has, runs its Finish now (when it has not run
    // yet; an error it throws comes out of this call) and answers true.
    virtual bool WaitForWork(BackgroundWork& work, int milliseconds) = 0;
    virtual void ShowErrorBox(const std::wstring& title, const std::wstring& text) = 0;
    // The shell's default action on the file; an error naming the file and the system's reason if it fails.
    virtual core::Status ShellOpen(const std::wstring& file) = 0;
    virtual void SetApplicationTitle(const std::wstring& title) = 0;
    virtual void ShowApplication(ShowCommand command) = 0;
    virtual void MinimizeApplication() = 0;
    virtual void PostQuit() = 0;
    // Waits for and handles one message; false once the quit message has arrived.
    virtual bool HandleMessage() = 0;
    virtual Form* ActiveForm() = 0;
    virtual void ActivateForm(Form& form) = 0;
};

} // namespace ui
