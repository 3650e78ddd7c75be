// The Win32 host: fonts and text measuring, screen facts, files, the shell, message boxes and the message
// queue. Windows themselves are in Win32Peer.cpp (controls), Win32Frame.cpp (the skinned frame),
// Win32AppWindow.cpp (the application window) and Win32Popup.cpp (popup menus).
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32ReadAhead.h"

#include "core/Text.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include <shellapi.h>

#include <algorithm>
#include <deque>
#include <utility>

namespace win32 {

ObjectCounts& Counts()
{
    static ObjectCounts counts;
    return counts;
}

namespace {

// The background picture is the only file read, and the whole process must stay below 256 MB with it and the
// picture it replaces; the picture bounds what it decodes itself (see gfx/JpegPicture.h).
constexpr uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

Win32Host* g_host = nullptr;

} // namespace

Win32Host* TheHost() { return g_host; }
void SetTheHost(Win32Host* host) { g_host = host; }

void ReportEscapedError(const char* utf8Message)
{
    if (g_host) {
        g_host->ReportError(utf8Message);
    }
}

// The system keeps its texts with placeholders ("Bad EXE format for %1."): they are filled here, with the
// given texts or with nothing, never shown as they are.
std::string LastErrorText(const std::vector<std::wstring>& inserts)
{
    wchar_t* buffer = nullptr;
    const DWORD code = GetLastError();
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = core::FillMessageInserts(buffer ? buffer : L"", inserts);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return core::WideToUtf8(text);
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // The flag also keeps the library's own dependencies to the system folder; systems that predate it refuse
    // it, and there the full path with the altered search order does the same.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
        module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return module;
}

namespace {

// The shell and the libraries it brings are only needed to start a program: loaded at the first start rather
// than with the process, they cost the window's first appearance nothing.
using ShellExecuteExFn = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

ShellExecuteExFn ShellExecuteFunction()
{
    static const ShellExecuteExFn function = [] {
        HMODULE shell = LoadSystemLibrary(L"shell32.dll");
        FARPROC address = shell ? GetProcAddress(shell, "ShellExecuteExW") : nullptr;
        return reinterpret_cast<ShellExecuteExFn>(reinterpret_cast<void*>(address));
    }();
    return function;
}

ui::Key KeyOf(WPARAM vk)
{
    switch (vk) {
    case VK_TAB: return ui::Key::Tab;
    case VK_RETURN: return ui::Key::Enter;
    case VK_SPACE: return ui::Key::Space;
    case VK_ESCAPE: return ui::Key::Escape;
    case VK_LEFT: return ui::Key::Left;
    case VK_RIGHT: return ui::Key::Right;
    case VK_UP: return ui::Key::Up;
    case VK_DOWN: return ui::Key::Down;
    case VK_F4: return ui::Key::F4;
    default: return ui::Key::Other;
    }
}

} // namespace

ui::KeyEvent KeyEventOf(UINT message, WPARAM wParam, LPARAM lParam)
{
    ui::KeyEvent event;
    event.type = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) ? ui::KeyEvent::Type::Down : ui::KeyEvent::Type::Up;
    event.key = KeyOf(wParam);
    event.shift = GetKeyState(VK_SHIFT) < 0;
    event.control = GetKeyState(VK_CONTROL) < 0;
    event.alt = GetKeyState(VK_MENU) < 0;
    event.repeat = event.type == ui::KeyEvent::Type::Down && (lParam & (1 << 30)) != 0;
    if ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9')) {
        event.character = static_cast<wchar_t>(wParam >= 'A' ? wParam - 'A' + 'a' : wParam);
    }
    return event;
}

void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, UINT style, WNDPROC procedure, HICON icon,
                       HICON smallIcon)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, name, &existing)) {
        return;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HFONT Win32Host::FontFor(const gfx::Font& font)
{
    // Narrow number formatting: std::to_wstring would link the C runtime's wide printf engine for these alone.
    const std::wstring key = font.name + core::Utf8ToWide("|" + std::to_string(font.height) + "|" +
                                                          std::to_string(static_cast<unsigned>(font.style)) + "|" +
                                                          std::to_string(font.charset));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        LOGFONTW lf{};
        lf.lfHeight = font.height;
        lf.lfWeight = gfx::HasStyle(font.style, gfx::FontStyle::Bold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = gfx::HasStyle(font.style, gfx::FontStyle::Italic);
        lf.lfUnderline = gfx::HasStyle(font.style, gfx::FontStyle::Underline);
        lf.lfStrikeOut = gfx::HasStyle(font.style, gfx::FontStyle::StrikeOut);
        lf.lfCharSet = static_cast<BYTE>(font.charset);
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynW(lf.lfFaceName, font.name.c_str(), LF_FACESIZE);
        it = m_fonts.emplace(key, UniqueFont(CreateFontIndirectW(&lf))).first;
    }
    return it->second.Get();
}

std::unique_ptr<ui::WindowPeer> Win32Host::CreatePeer(ui::Control& control)
{
    auto peer = std::make_unique<Peer>(*this, control);
    peer->Create();
    return peer;
}

gfx::Size Win32Host::NonClientSize(const ui::Form& form)
{
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, FormStyle(form), FALSE, FormExStyle(form));
    return {r.right - r.left - 100, r.bottom - r.top - 100};
}

gfx::Rect Win32Host::WorkArea()
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32Host::RunPopupMenu(ui::PopupMenu& menu, gfx::Point screenPoint, ui::Form& owner)
{
    auto* peer = static_cast<Peer*>(owner.Peer());
    if (peer) {
        TrackPopupMenuWindow(*this, menu, {screenPoint.x, screenPoint.y}, peer->Window());
    }
}

gfx::Size Win32Host::VirtualScreenSize()
{
    return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int Win32Host::ScreenPixelsPerInch()
{
    HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

// Asked once and again only after the display changed: every drawing of the picture needs it, and the screen DC
// costs a round trip to the window system each time.
int Win32Host::DisplayBitsPerPixel()
{
    if (m_displayBitsPerPixel == 0) {
        HDC dc = GetDC(nullptr);
        m_displayBitsPerPixel = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
        ReleaseDC(nullptr, dc);
    }
    return m_displayBitsPerPixel;
}

int Win32Host::TextHeight(const gfx::Font& font) { return MeasureText(font, L"0").height; }

gfx::Size Win32Host::MeasureText(const gfx::Font& font, std::wstring_view text)
{
    SelectGuard select(m_measureDc.Get(), FontFor(font));
    SIZE size{};
    GetTextExtentPoint32W(m_measureDc.Get(), text.data(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(m_measureDc.Get(), &tm);
        size.cy = tm.tmHeight;
    }
    return {size.cx, size.cy};
}

std::wstring Win32Host::ModuleFileName() { return ModulePath(); }

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A drive or network path past the old 260-character limit in the form that lifts it.
static std::wstring ExtendedPath(const std::wstring& path)
{
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) {
        return path;
    }
    if (path.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + path.substr(2);
    }
    if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') {
        return L"\\\\?\\" + path;
    }
    return path;
}

void Win32Host::ReportError(const char* utf8Message)
{
    if (m_application) {
        m_application->ShowError(utf8Message);
    }
}

std::wstring Win32Host::LowerCase(std::wstring_view text)
{
    std::wstring lower(text);
    if (!lower.empty()) {
        CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    }
    return lower;
}

FileSource::FileSource(UniqueFile file, std::wstring path, uint64_t size, std::optional<FileStamp> stamp)
    : m_path(std::move(path)), m_size(size), m_stamp(stamp), m_file(std::move(file))
{
}

namespace {

std::optional<FileStamp> StampOf(HANDLE file)
{
    LARGE_INTEGER size{};
    FILE_BASIC_INFO times{};
    if (!GetFileSizeEx(file, &size) || !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof(times))) {
        return std::nullopt;
    }
    return FileStamp{static_cast<uint64_t>(size.QuadPart), times.CreationTime.QuadPart, times.LastWriteTime.QuadPart,
                     times.ChangeTime.QuadPart};
}

UniqueFile OpenShared(const std::wstring& path)
{
    return UniqueFile(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

class Exclusive {
public:
    explicit Exclusive(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~Exclusive() { ReleaseSRWLockExclusive(&m_lock); }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    SRWLOCK& m_lock;
};

// The file `path` names now, if it is the one `stamp` describes, unchanged; an invalid file otherwise.
UniqueFile OpenSame(const std::wstring& path, const FileStamp& stamp)
{
    UniqueFile file = OpenShared(path);
    if (file.Valid() && StampOf(file.Get()) == stamp) {
        return file;
    }
    return UniqueFile(INVALID_HANDLE_VALUE);
}

} // namespace

bool FileSource::OpenLocked() const
{
    if (!m_file.Valid() && m_stamp) {
        m_file = OpenSame(m_path, *m_stamp);
    }
    return m_file.Valid();
}

core::Result<size_t> FileSource::ReadAt(uint64_t offset, std::span<uint8_t> into) const
{
    const Exclusive hold(m_lock);
    if (!OpenLocked()) {
        return core::Error{"Cannot read file " + core::WideToUtf8(m_path) + ": it has been changed or removed"};
    }
    size_t done = 0;
    while (done < into.size() && offset + done < m_size) {
        const uint64_t at = offset + done;
        const DWORD want = static_cast<DWORD>(std::min<uint64_t>({into.size() - done, m_size - at, 1u << 20}));
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (!ReadFile(m_file.Get(), into.data() + done, want, &got, &where)) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break; // cut short since the opening
            }
            return core::Error{"Cannot read file " + core::WideToUtf8(m_path) + ": " + LastErrorText({m_path})};
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

bool FileSource::Unchanged() const
{
    const Exclusive hold(m_lock);
    if (!m_file.Valid()) {
        return OpenLocked(); // kept open for the decoding that asks
    }
    return !m_stamp || StampOf(m_file.Get()) == m_stamp;
}

void FileSource::Rest() const
{
    const Exclusive hold(m_lock);
    m_file = UniqueFile(INVALID_HANDLE_VALUE);
}

bool FileSource::StillAt(const std::wstring& path) const { return m_stamp && OpenSame(path, *m_stamp).Valid(); }

core::Result<std::shared_ptr<const FileSource>> OpenFileSource(const std::wstring& path)
{
    const core::Error cannotOpen{"Cannot open file " + core::WideToUtf8(path)};
    UniqueFile file = OpenShared(path);
    if (!file.Valid()) {
        return cannotOpen;
    }
    const std::optional<FileStamp> stamp = StampOf(file.Get());
    LARGE_INTEGER size{};
    if (stamp) {
        size.QuadPart = static_cast<LONGLONG>(stamp->size);
    } else if (!GetFileSizeEx(file.Get(), &size)) {
        return cannotOpen;
    }
    if (static_cast<uint64_t>(size.QuadPart) > kMaxFileBytes) {
        return core::Error{"The file " + core::WideToUtf8(path) + " is too large"};
    }
    return std::make_shared<const FileSource>(std::move(file), path, static_cast<uint64_t>(size.QuadPart), stamp);
}

ui::Host::WorkFiles Win32Host::FilesForWork()
{
    return {[](const std::wstring& path) -> core::Result<std::shared_ptr<const gfx::ByteSource>> {
                auto source = OpenFileSource(path);
                if (!source) {
                    return core::Error{source.ErrorMessage()};
                }
                return std::shared_ptr<const gfx::ByteSource>(source.TakeValue());
            },
            m_readAhead ? m_readAhead->TakerForWork() : nullptr};
}

namespace {

// How long a thread with nothing to do waits for a new work before it ends.
constexpr DWORD kIdleThreadMilliseconds = 250;

struct WorkQueue {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE arrived = CONDITION_VARIABLE_INIT;
    std::deque<std::pair<LPTHREAD_START_ROUTINE, void*>> waiting;
    size_t idleThreads = 0;
};

// Never destroyed: threads may still wait on it while the process ends.
WorkQueue& TheWorkQueue()
{
    static WorkQueue* queue = new WorkQueue;
    return *queue;
}

DWORD WINAPI QueueThread(void*)
{
    WorkQueue& queue = TheWorkQueue();
    AcquireSRWLockExclusive(&queue.lock);
    for (;;) {
        if (queue.waiting.empty()) {
            ++queue.idleThreads;
            const bool woken =
                SleepConditionVariableSRW(&queue.arrived, &queue.lock, kIdleThreadMilliseconds, 0) != FALSE;
            --queue.idleThreads;
            if (queue.waiting.empty()) {
                if (woken) {
                    continue;
                }
                break;
            }
        }
        const auto [run, parameter] = queue.waiting.front();
        queue.waiting.pop_front();
        ReleaseSRWLockExclusive(&queue.lock);
        run(parameter);
        AcquireSRWLockExclusive(&queue.lock);
    }
    ReleaseSRWLockExclusive(&queue.lock);
    return 0;
}

} // namespace

bool RunBeside(LPTHREAD_START_ROUTINE run, void* parameter)
{
    WorkQueue& queue = TheWorkQueue();
    AcquireSRWLockExclusive(&queue.lock);
    // A thread waiting for work takes it, unless every waiting one has a work already coming.
    const bool taken = queue.idleThreads > queue.waiting.size();
    try {
        queue.waiting.emplace_back(run, parameter);
    } catch (...) {
        ReleaseSRWLockExclusive(&queue.lock);
        return false;
    }
    if (taken) {
        WakeConditionVariable(&queue.arrived);
        ReleaseSRWLockExclusive(&queue.lock);
        return true;
    }
    ReleaseSRWLockExclusive(&queue.lock);
    if (HANDLE thread = CreateThread(nullptr, 0, &QueueThread, nullptr, 0, nullptr)) {
        CloseHandle(thread);
        return true;
    }
    // No new thread: the work is the caller's again, unless a thread that finished meanwhile has taken it.
    AcquireSRWLockExclusive(&queue.lock);
    const auto it = std::find(queue.waiting.begin(), queue.waiting.end(), std::make_pair(run, parameter));
    const bool withdrawn = it != queue.waiting.end();
    if (withdrawn) {
        queue.waiting.erase(it);
    }
    ReleaseSRWLockExclusive(&queue.lock);
    return !withdrawn;
}

namespace {

DWORD WINAPI WorkThread(void* parameter)
{
    // The thread keeps its work alive itself, whatever the program does meanwhile.
    const std::unique_ptr<std::shared_ptr<Win32Host::RunningWork>> share(
        static_cast<std::shared_ptr<Win32Host::RunningWork>*>(parameter));
    Win32Host::RunningWork& running = **share;
    try {
        running.work->Run();
    } catch (...) {
        // Run reports its own trouble through Finish; whatever escapes it costs only this work.
    }
    SetEvent(running.ran.Get());
    PostMessageW(running.notify, kWorkEndedMessage, 0, 0);
    return 0;
}

} // namespace

void Win32Host::StartWork(std::shared_ptr<ui::BackgroundWork> work)
{
    auto running = std::make_shared<RunningWork>();
    running->work = std::move(work);
    running->ran = UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    running->notify = m_appWindow;
    m_works.push_back(running);
    if (running->ran) {
        auto share = std::make_unique<std::shared_ptr<RunningWork>>(running);
        if (RunBeside(&WorkThread, share.get())) {
            share.release(); // the thread's now
            return;
        }
    }
    // No thread: the work runs here, and finishes as if it had run beside.
    running->ran.Reset();
    try {
        running->work->Run();
    } catch (...) {
    }
    PostMessageW(m_appWindow, kWorkEndedMessage, 0, 0);
}

namespace {

bool HasRun(const Win32Host::RunningWork& running)
{
    return !running.ran || WaitForSingleObject(running.ran.Get(), 0) == WAIT_OBJECT_0;
}

} // namespace

bool Win32Host::WaitForWork(ui::BackgroundWork& work, int milliseconds)
{
    const auto it = std::find_if(m_works.begin(), m_works.end(),
                                 [&](const std::shared_ptr<RunningWork>& w) { return w->work.get() == &work; });
    if (it != m_works.end()) {
        const std::shared_ptr<RunningWork> running = *it;
        if (running->ran &&
            WaitForSingleObject(running->ran.Get(), static_cast<DWORD>(std::max(milliseconds, 0))) != WAIT_OBJECT_0) {
            return false;
        }
        m_works.erase(it);
    }
    if (work.TakeFinish()) {
        work.Finish();
    }
    return true;
}

void Win32Host::FinishEndedWork()
{
    std::vector<std::shared_ptr<RunningWork>> ended;
    for (auto it = m_works.begin(); it != m_works.end();) {
        if (HasRun(**it)) {
            ended.push_back(std::move(*it));
            it = m_works.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& running : ended) {
        if (running->work->TakeFinish() && m_application) {
            m_application->Guarded([&] { running->work->Finish(); });
        }
    }
}

namespace {

struct DisabledWindows {
    std::vector<HWND> windows;
    HWND except = nullptr;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM context)
{
    auto* state = reinterpret_cast<DisabledWindows*>(context);
    if (window != state->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        state->windows.push_back(window);
    }
    return TRUE;
}

} // namespace

// The box is owned by the application window; the program's other windows are disabled while it is open.
void Win32Host::ShowErrorBox(const std::wstring& title, const std::wstring& text)
{
    DisabledWindows disabled;
    disabled.except = m_appWindow;
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
    // A box opened under another keeps the outer box's windows disabled when it closes.
    std::vector<HWND> outer;
    outer.swap(m_disabledForBox);
    m_disabledForBox = std::move(disabled.windows);
    MessageBoxW(m_appWindow, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    EnableAfterBox(); // usually done already, as the box handed the activation back
    m_disabledForBox = std::move(outer);
}

// The default action on the file, owned by the application window, no parameters and no working directory;
// nothing is waited for. A failure is reported with the file and the system's reason, and the shell shows no
// box of its own, so the user hears of it once.
core::Status Win32Host::ShellOpen(const std::wstring& file)
{
    const std::string name = core::WideToUtf8(file);
    const DWORD attributes = GetFileAttributesW(ExtendedPath(file).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return core::Error{"Cannot start " + name + ": it is a folder, not a program"};
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = m_appWindow;
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    const ShellExecuteExFn shellExecute = ShellExecuteFunction();
    if (!shellExecute) {
        return core::Error{"Cannot start " + name + ": the system's shell library is missing (" + LastErrorText() + ")"};
    }
    if (shellExecute(&info)) {
        return core::Success();
    }
    std::string reason = LastErrorText({file});
    if (reason.empty()) {
        reason = "system error " + std::to_string(GetLastError());
    }
    if (file.size() >= MAX_PATH) {
        reason += " (the path has " + std::to_string(file.size()) + " characters, more than this system allows)";
    }
    return core::Error{"Cannot start " + name + ": " + reason};
}

void Win32Host::PostQuit() { PostQuitMessage(0); }

// Tab and Shift+Tab move the focus within a form whichever control has it, the edit field included.
bool Win32Host::PreTranslate(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) {
        return false;
    }
    ui::Control* control = ControlFromWindow(msg.hwnd);
    ui::Form* form = control ? control->ParentForm() : nullptr;
    return form && form->HandleDialogKey(KeyEventOf(msg.message, msg.wParam, msg.lParam));
}

bool Win32Host::HandleMessage()
{
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        return false;
    }
    const bool handled = Guarded([&]() -> LRESULT { return PreTranslate(msg); }, 1) != 0;
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

ui::Form* Win32Host::ActiveForm()
{
    ui::Control* control = ControlFromWindow(GetActiveWindow());
    return dynamic_cast<ui::Form*>(control);
}

void Win32Host::ActivateForm(ui::Form& form)
{
    if (auto* peer = static_cast<Peer*>(form.Peer())) {
        SetActiveWindow(peer->Window());
    }
}

} // namespace win32
