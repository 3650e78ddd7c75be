// The references for start-up time and memory. `bare_window`: a bare Win32 program that shows a window of the
// launcher's size, centred, and draws the same seven texts (caption and six button captions) in the same font,
// nothing else. `bare_structure` (built with BARE_STRUCTURE): the same texts in the launcher's window structure
// and nothing more: a zero-sized application window shown for the taskbar entry and owning a shaped popup main
// window, whose six buttons are child windows that each paint their caption, the first one focused. What the
// second costs over the first is what that structure alone costs under the same system. `bare_floor` (built with
// BARE_FLOOR as well): the structure and the least that a launcher of this design adds before its window is
// finished, the skin's looks left out. A plain frame of the skin's margins, painted in the non-client area through a
// window DC, band by band from a DIB section, the caption drawn into it. The background picture: before the showing,
// a thread opens wall.jpg beside the program and reads its first bytes while the user-interface thread waits (a bad
// picture's box must come before the window, and a stalled read must not freeze it); it then reads the rest and
// decodes it with libjpeg-turbo at the launcher's DCT scale (the smallest that still covers the client area), and
// the client area shows it stretched by the system (nearest pixel). What the floor costs over the structure lies
// under any goal for the launcher against the structure.
#include <windows.h>

#ifdef BARE_FLOOR
#include <cstdio>
#include <csetjmp>
#include <vector>

#include <jpeglib.h>
#endif

#include <algorithm>
#include <iterator>

namespace {

constexpr int kWidth = 567;
constexpr int kHeight = 455;

struct Text {
    const wchar_t* text;
    int x;
    int y;
};

// Where the launcher shows them: the caption in its title bar, the captions on the six buttons.
const Text kTexts[] = {
    {L"软件安装", 30, 9},
    {L"安装数据库", 390, 63},
    {L"安装数据库组件(windows98/95)", 360, 111},
    {L"安装zovudeve", 390, 159},
    {L"我们的网站", 390, 207},
    {L"联系我们", 396, 255},
    {L"离  开", 402, 303},
};

HFONT g_font;

#ifdef BARE_FLOOR
// The skin's frame margins: left, top (the caption bar), right, bottom.
constexpr RECT kMargins{5, 29, 5, 5};
// The launcher's band: rows of at most this many pixels per copy to the screen.
constexpr int kBandPixels = 64 * 1024;

// The frame: each band filled in the DIB, the caption drawn in the first, copied to the screen around the client.
void PaintFrame(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int rows = kBandPixels / width;
    HDC dc = GetWindowDC(window);
    ExcludeClipRect(dc, kMargins.left, kMargins.top, width - kMargins.right, height - kMargins.bottom);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, g_font);
    SetBkMode(memory, TRANSPARENT);
    for (int top = 0; top < height; top += rows) {
        auto* pixel = static_cast<DWORD*>(bits);
        for (int i = 0; i < width * rows; ++i) {
            pixel[i] = 0x3a8a3a;
        }
        if (top == 0) {
            TextOutW(memory, kTexts[0].x, kTexts[0].y, kTexts[0].text, lstrlenW(kTexts[0].text));
        }
        BitBlt(dc, 0, top, width, std::min(rows, height - top), memory, 0, 0, SRCCOPY);
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
}

struct Picture {
    wchar_t path[MAX_PATH];
    HANDLE opened = nullptr;
    HANDLE decoded = nullptr;
    std::vector<unsigned char> pixels; // 32-bit BGRX rows, top-down
    int width = 0;
    int height = 0;
    SIZE client{};
};
Picture g_picture;

// Ignores the library's warnings; an error ends the decoding with what it has.
void Failed(j_common_ptr info) { std::longjmp(*static_cast<std::jmp_buf*>(info->client_data), 1); }

// Opens wall.jpg beside the program and reads its first bytes, as a picture's opening does; then reads the rest and
// decodes it.
DWORD WINAPI LoadPicture(void*)
{
    Picture& p = g_picture;
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileW(p.path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size{};
        GetFileSizeEx(file, &size);
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(std::min<size_t>(bytes.size(), 4096)), &read, nullptr);
        SetEvent(p.opened);
        DWORD rest = 0;
        if (bytes.size() > read) {
            ReadFile(file, bytes.data() + read, static_cast<DWORD>(bytes.size() - read), &rest, nullptr);
        }
        bytes.resize(read + rest);
        CloseHandle(file);
    } else {
        SetEvent(p.opened);
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = Failed;
    errors.output_message = [](j_common_ptr) {};
    info.client_data = &failed;
    jpeg_create_decompress(&info);
    if (!bytes.empty() && setjmp(failed) == 0) {
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 1;
        for (unsigned denominator = 8; denominator > 1; denominator /= 2) {
            if (static_cast<LONG>(info.image_width / denominator) >= p.client.cx &&
                static_cast<LONG>(info.image_height / denominator) >= p.client.cy) {
                info.scale_denom = denominator;
                break;
            }
        }
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        p.pixels.resize(size_t(info.output_width) * info.output_height * 4);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = p.pixels.data() + size_t(info.output_scanline) * info.output_width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        p.width = static_cast<int>(info.output_width);
        p.height = static_cast<int>(info.output_height);
    }
    jpeg_destroy_decompress(&info);
    SetEvent(p.decoded);
    return 0;
}

// Starts the picture's loading and waits until it is open.
void LoadPictureBeside(SIZE client)
{
    Picture& p = g_picture;
    p.client = client;
    const DWORD length = GetModuleFileNameW(nullptr, p.path, MAX_PATH);
    wchar_t* slash = wcsrchr(p.path, L'\\');
    if (length == 0 || length >= MAX_PATH || !slash || slash + 9 >= p.path + MAX_PATH) {
        return;
    }
    lstrcpyW(slash + 1, L"wall.jpg");
    p.opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    p.decoded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (HANDLE thread = CreateThread(nullptr, 0, LoadPicture, nullptr, 0, nullptr)) {
        WaitForSingleObject(p.opened, INFINITE);
        CloseHandle(thread);
    }
}

// The client area: the picture stretched over it once decoded.
void PaintPicture(HWND window)
{
    Picture& p = g_picture;
    if (p.decoded) {
        WaitForSingleObject(p.decoded, INFINITE);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    if (p.width > 0 && p.height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = p.width;
        info.bmiHeader.biHeight = -p.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, p.width, p.height, p.pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(window, &ps);
}
#endif

void PaintTexts(HWND window, const Text* first, const Text* last, int dx, int dy)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    for (const Text* t = first; t != last; ++t) {
        TextOutW(dc, t->x - dx, t->y - dy, t->text, lstrlenW(t->text));
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
#ifdef BARE_FLOOR
    case WM_NCCALCSIZE: {
        RECT& r = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
        r = {r.left + kMargins.left, r.top + kMargins.top, r.right - kMargins.right, r.bottom - kMargins.bottom};
        return 0;
    }
    case WM_NCPAINT: PaintFrame(window); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_PAINT: PaintPicture(window); return 0;
#elif defined(BARE_STRUCTURE)
    case WM_PAINT: PaintTexts(window, kTexts, kTexts + 1, 0, 0); return 0;
#else
    case WM_PAINT: PaintTexts(window, kTexts, kTexts + std::size(kTexts), 0, 0); return 0;
#endif
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

#ifdef BARE_STRUCTURE
// A button: a child window that paints its own caption, at the launcher's button places.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        const auto index = static_cast<size_t>(GetWindowLongPtrW(window, GWLP_ID));
        RECT r;
        GetWindowRect(window, &r);
        RECT parent;
        GetWindowRect(GetParent(window), &parent);
        PaintTexts(window, kTexts + index, kTexts + index + 1, r.left - parent.left, r.top - parent.top);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HICON icon)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}
#endif

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    g_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - kWidth) / 2;
    const int y = work.top + (work.bottom - work.top - kHeight) / 2;
#ifdef BARE_STRUCTURE
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    Register(instance, L"BareApplication", DefWindowProcW, icon);
    Register(instance, L"BareWindow", Proc, icon);
    Register(instance, L"BareButton", ButtonProc, nullptr);
    HWND application = CreateWindowExW(0, L"BareApplication", L"软件安装",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr,
                                       nullptr, instance, nullptr);
    HWND window = CreateWindowExW(0, L"BareWindow", L"软件安装", WS_POPUP | WS_CLIPCHILDREN, x, y, kWidth, kHeight,
                                  application, nullptr, instance, nullptr);
    // Cut top corners, as a skinned frame has: a few rectangles.
    HRGN shape = CreateRectRgn(0, 3, kWidth, kHeight);
    for (int row = 0; row < 3; ++row) {
        HRGN line = CreateRectRgn(3 - row, row, kWidth - 3 + row, row + 1);
        CombineRgn(shape, shape, line, RGN_OR);
        DeleteObject(line);
    }
    SetWindowRgn(window, shape, FALSE);
    HWND first = nullptr;
#ifdef BARE_FLOOR
    const POINT client{kMargins.left, kMargins.top};
#else
    const POINT client{0, 0};
#endif
    for (size_t i = 1; i < std::size(kTexts); ++i) {
        HWND button = CreateWindowExW(0, L"BareButton", kTexts[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      351 - client.x, 24 + 48 * static_cast<int>(i - 1) + 29 - client.y, 185, 26,
                                      window,
                                      reinterpret_cast<HMENU>(i), instance, nullptr);
        first = first ? first : button;
    }
#ifdef BARE_FLOOR
    LoadPictureBeside({kWidth - kMargins.left - kMargins.right, kHeight - kMargins.top - kMargins.bottom});
#endif
    ShowWindow(application, SW_SHOWNA);
    ShowWindow(window, showCommand);
    SetFocus(first);
#else
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(0, L"BareWindow", L"软件安装", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y, kWidth,
                                  kHeight, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, showCommand);
#endif
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(g_font);
    return 0;
}
