// The reference for start-up time and memory: a bare Win32 program that shows a window of the launcher's size,
// centred, and draws the same seven texts (caption and six button captions) in the same font, nothing else.
#include <windows.h>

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

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    for (const Text& t : kTexts) {
        TextOutW(dc, t.x, t.y, t.text, lstrlenW(t.text));
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    g_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND window = CreateWindowExW(0, L"BareWindow", L"软件安装", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                  work.left + (work.right - work.left - kWidth) / 2,
                                  work.top + (work.bottom - work.top - kHeight) / 2, kWidth, kHeight, nullptr,
                                  nullptr, instance, nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(g_font);
    return 0;
}
