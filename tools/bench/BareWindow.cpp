// The references for start-up time and memory. `bare_window`: a bare Win32 program that shows a window of the
// launcher's size, centred, and draws the same seven texts (caption and six button captions) in the same font,
// nothing else. `bare_structure` (built with BARE_STRUCTURE): the same texts in the launcher's window structure
// and nothing more: a zero-sized application window shown for the taskbar entry and owning a shaped popup main
// window, whose six buttons are child windows that each paint their caption, the first one focused. What the
// second costs over the first is what that structure alone costs under the same system.
#include <windows.h>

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
#ifdef BARE_STRUCTURE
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
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        PaintTexts(window, kTexts + index, kTexts + index + 1, r.left, r.top);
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
    for (size_t i = 1; i < std::size(kTexts); ++i) {
        HWND button = CreateWindowExW(0, L"BareButton", kTexts[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      351, 24 + 48 * static_cast<int>(i - 1) + 29, 185, 26, window,
                                      reinterpret_cast<HMENU>(i), instance, nullptr);
        first = first ? first : button;
    }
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
