// The Win32 host: one window per windowed control, GDI painting through a DIB-backed canvas, files, the
// shell, message boxes and the message queue. Only src/platform/win32 includes <windows.h>.
#pragma once

#include "platform/win32/Handles.h"
#include "ui/Events.h"
#include "ui/Host.h"
#include "gfx/ByteSource.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Application;
}

namespace win32 {

// A file read a piece at a time while a picture decodes. It is opened shared with everyone and closed between
// decodings (see gfx::ByteSource::Rest): the program keeps nobody from writing, replacing or removing the file.
// What tells the same file, unchanged, is noted at the opening (its size, the times it was made, last written to
// and last changed in any way, a rename into its place included); opened again, the file must match it. These
// come with the file's other attributes, without asking the volume for its serial number: that takes the
// system about a millisecond, and the opening of the background picture holds up the first showing. Any thread
// may use it.
struct FileStamp {
    uint64_t size = 0;
    int64_t created = 0;
    int64_t written = 0;
    int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

class FileSource final : public gfx::ByteSource {
public:
    FileSource(UniqueFile file, std::wstring path, uint64_t size, std::optional<FileStamp> stamp);
    uint64_t Size() const override { return m_size; }
    core::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> into) const override;
    bool Unchanged() const override;
    void Rest() const override;
    // Whether `path` still names this very file, not written to since the opening.
    bool StillAt(const std::wstring& path) const;

private:
    // The file, opened again by its path after a rest if it is still the same; false when it is not. Under
    // m_lock.
    bool OpenLocked() const;

    std::wstring m_path;
    uint64_t m_size;
    std::optional<FileStamp> m_stamp; // none when the system could not tell (a pipe may have nothing to tell)
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    mutable UniqueFile m_file;
};

// Opens a file as a source (any thread may call it): "Cannot open file %s", or "The file %s is too large".
core::Result<std::shared_ptr<const FileSource>> OpenFileSource(const std::wstring& path);

class ReadAhead;
class DibCanvas;

// Posted to the application window by a background work's thread as it ends.
constexpr UINT kWorkEndedMessage = WM_APP + 2;
// How long the program's end waits for background work asked to stop: a decoding stops within a row, so only a
// read that does not end takes longer, and the process ends without it.
constexpr DWORD kEndWaitMilliseconds = 500;

// Runs `run(parameter)` on a thread of the program's own: a thread that has finished a work waits a moment for
// the next one, so a work that follows another (the decoding follows the opening of the background picture)
// starts at once instead of paying for a new thread (several milliseconds under Wine, all of them on the way to
// the first showing), and then ends; the system's pool would keep it for seconds, and its late ending would wake
// an idle launcher. A work that does not end (a read that stalls) holds only its own thread: the next work
// finds no thread free and gets a new one. False when the system refused a thread.
bool RunBeside(LPTHREAD_START_ROUTINE run, void* parameter);

class Win32Host final : public ui::Host {
public:
    Win32Host(HINSTANCE instance, int showCommand);
    ~Win32Host() override;

    void Attach(ui::Application* application) override { m_application = application; }
    ui::Application* App() const { return m_application; }
    HWND ApplicationWindow() const { return m_appWindow; }
    HINSTANCE Instance() const { return m_instance; }
    // The program icon at the system's large and small icon sizes, loaded once, for the top-level windows.
    HICON Icon() const { return m_icon; }
    HICON SmallIcon() const { return m_smallIcon; }
    HFONT FontFor(const gfx::Font& font);
    // Reports an error that escaped a window procedure to the application's error handler.
    void ReportError(const char* utf8Message);
    void UpdateApplicationWindow();
    LRESULT ApplicationWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<ui::WindowPeer> CreatePeer(ui::Control& control) override;
    gfx::Size NonClientSize(const ui::Form& form) override;
    gfx::Size VirtualScreenSize() override;
    gfx::Rect WorkArea() override;
    void RunPopupMenu(ui::PopupMenu& menu, gfx::Point screenPoint, ui::Form& owner) override;
    int ScreenPixelsPerInch() override;
    int DisplayBitsPerPixel() override;
    int TextHeight(const gfx::Font& font) override;
    gfx::Size MeasureText(const gfx::Font& font, std::wstring_view text) override;
    std::wstring ModuleFileName() override;
    std::wstring LowerCase(std::wstring_view text) override;
    WorkFiles FilesForWork() override;
    // The picture read ahead since the process started; it outlives the host.
    void SetReadAhead(ReadAhead* readAhead) { m_readAhead = readAhead; }
    // The program's one back buffer, at least `size` large, its view that size at its top left corner; nullptr
    // while another painting holds it. Through BackBuffer only.
    DibCanvas* LendBackBuffer(HDC reference, gfx::Size size);
    void ReturnBackBuffer() { m_backBufferLent = false; }
    void StartWork(std::shared_ptr<ui::BackgroundWork> work) override;
    bool WaitForWork(ui::BackgroundWork& work, int milliseconds) override;
    // Finishes every background work whose Run has returned (kWorkEndedMessage).
    void FinishEndedWork();
    // A background work as its thread shares it with the host.
    struct RunningWork {
        std::shared_ptr<ui::BackgroundWork> work;
        UniqueKernelHandle ran; // set once Run has returned; none when it ran on the user-interface thread
        HWND notify = nullptr;
    };
    void ShowErrorBox(const std::wstring& title, const std::wstring& text) override;
    core::Status ShellOpen(const std::wstring& file) override;
    void SetApplicationTitle(const std::wstring& title) override;
    void ShowApplication(ui::ShowCommand command) override;
    void MinimizeApplication() override;
    void PostQuit() override;
    bool HandleMessage() override;
    ui::Form* ActiveForm() override;
    void ActivateForm(ui::Form& form) override;

    int TakeFirstShowCommand();
    // After the current message: if the activation rests on a hidden form of the program, it goes on to the
    // form the user can be in.
    void CheckActivationLater();
    // After the current message: a form minimised on its own takes the whole application with it.
    void MinimizeApplicationLater();
    // A form's window became the active one; the application window hands activation back to it.
    void FormActivated(HWND window) { m_lastActiveForm = window; }
    void WindowGone(HWND window);

private:
    bool PreTranslate(const MSG& msg);
    void RestoreAfterMinimize();
    bool AnyFormIconic() const;
    bool HandOnActivation();
    bool BoxShown() const;
    void EnableAfterBox();

    HINSTANCE m_instance;
    int m_showCommand;
    bool m_firstShowDone = false;
    HWND m_appWindow = nullptr;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    // The display's colour depth as last asked, 0 until asked again after a display change.
    int m_displayBitsPerPixel = 0;
    ui::Application* m_application = nullptr;
    UniqueMemoryDc m_measureDc;
    std::map<std::wstring, UniqueFont> m_fonts;
    UINT m_diagnosticsMessage = 0;
    std::vector<HWND> m_hiddenByMinimize;
    HWND m_lastActiveForm = nullptr;
    // The windows an open error box disabled, enabled again as the box closes.
    std::vector<HWND> m_disabledForBox;
    bool m_handingOn = false;
    // Background work whose Finish has not run; each shared with its thread.
    std::vector<std::shared_ptr<RunningWork>> m_works;
    ReadAhead* m_readAhead = nullptr;
    std::unique_ptr<DibCanvas> m_backBuffer;
    bool m_backBufferLent = false;
};

// The one host of the process, for window procedures, which have no other way to reach it.
Win32Host* TheHost();
void SetTheHost(Win32Host* host);
// Sends an error that escaped a window procedure to the application's error handler.
void ReportEscapedError(const char* utf8Message);
// The program's own file, GetModuleFileNameW at any length.
std::wstring ModulePath();
// The text of GetLastError, in UTF-8, its placeholders filled with `inserts` (%1 the first) or dropped.
std::string LastErrorText(const std::vector<std::wstring>& inserts = {});
// A library from the system folder only: never the program's folder or the current directory, where a planted
// copy could lie. Libraries that only some actions need are loaded so, at their first use, which also keeps
// them (and everything they load) out of the program's start-up.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The control behind one of the program's windows, or nullptr.
ui::Control* ControlFromWindow(HWND window);
// The window of a windowed control, or nullptr before it has one.
HWND WindowFromControl(const ui::Control& control);
ui::KeyEvent KeyEventOf(UINT message, WPARAM wParam, LPARAM lParam);

// A canvas over a 32-bit top-down DIB section selected into a memory DC; text goes through GDI. Drawing goes to
// its view, the whole DIB unless narrowed: a skinned window paints its frame and its client area through one
// buffer of the window's size, the client area as a view at its place in the window.
class DibCanvas final : public gfx::Canvas {
public:
    DibCanvas(Win32Host& host, HDC reference, int width, int height);
    ~DibCanvas() override;
    HDC Dc() const { return m_dc.Get(); }
    bool Valid() const { return m_bits != nullptr; }
    gfx::Size Size() const { return {m_width, m_height}; }
    // Shows the canvas as a picture of `whole` of which only `band` is kept (cut to the DIB's size, its top left
    // corner at the DIB's): drawing uses the coordinates of `whole` and writes only inside the band, which
    // Dc() then holds from its top left corner.
    void ShowBand(gfx::Size whole, gfx::Rect band);
    gfx::Size MeasureText(const gfx::Font& font, std::wstring_view text) override;

protected:
    gfx::BitmapView Pixels() override;
    void DrawClippedText(const gfx::Font& font, std::wstring_view text, gfx::Point origin, gfx::Pixel color,
                         gfx::Rect clip) override;

private:
    Win32Host& m_host;
    int m_width;
    int m_height;
    gfx::Size m_whole;
    gfx::Rect m_band;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_bitmap;
    void* m_bits = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// A painting is made in bands of whole rows of at most this many pixels, each copied to the screen as soon as
// it is painted: the back buffer holds one band, not the whole window (a megabyte of fresh memory at the first
// showing, a page fault for every 4 KB of it).
constexpr int kBandPixels = 64 * 1024;

// The size of the buffer that paints `area` band by band.
inline gfx::Size BandSize(gfx::Rect area)
{
    const int width = std::max(area.Width(), 1);
    return {width, std::clamp(kBandPixels / width, 1, std::max(area.Height(), 1))};
}

// Calls `paint(band)` for each band of `area`, from the top.
template <typename Paint>
void ForEachBand(gfx::Rect area, Paint&& paint)
{
    const int rows = BandSize(area).height;
    for (int top = area.top; top < area.bottom; top += rows) {
        paint(gfx::Rect{area.left, top, area.right, std::min(top + rows, area.bottom)});
    }
}

// A back buffer for one painting. The windows of the program paint one after another on the user-interface
// thread, and each copies to the screen only what it has just painted, so they share one buffer, grown to the
// largest band and then kept: a repaint allocates nothing, and no window holds a buffer of its own. A painting
// that starts while another holds the buffer (one message sent within another's painting) gets its own.
class BackBuffer {
public:
    BackBuffer(Win32Host& host, HDC reference, gfx::Size size);
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    // nullptr when the system refused a buffer.
    DibCanvas* Canvas() const { return m_canvas; }

private:
    Win32Host& m_host;
    std::unique_ptr<DibCanvas> m_own;
    DibCanvas* m_canvas = nullptr;
    bool m_lent = false;
};

// Registers a window class of the program's module unless it is registered already. A class with an icon is
// given both sizes: left without its small one, the system makes it afresh from the resource for every class.
void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, UINT style, WNDPROC procedure,
                       HICON icon = nullptr, HICON smallIcon = nullptr);

// A region made of rectangles; the caller hands it to the system with SetWindowRgn.
UniqueRegion RegionFromRectangles(const std::vector<gfx::Rect>& rectangles);

// Shows and tracks a popup menu modally (Win32Popup.cpp).
void TrackPopupMenuWindow(Win32Host& host, ui::PopupMenu& menu, POINT screenPoint, HWND owner);

} // namespace win32
