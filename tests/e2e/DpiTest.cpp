// End-to-end test of the main window on a display of another density: run only with E2E_DPI set, in a
// Wine prefix whose display has that density (the 144-DPI prefix).
#include "LauncherTest.h"

#include <cmath>

namespace e2e {
namespace {

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Height of "0" in the window's font ("宋体", 12 pixels at 96 DPI) scaled to the display.
int TextHeightAt(int dpi) {
    HFONT font = CreateFontW(-MulDiv(12, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, L"0", 1, &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cy;
}

// Rows of the shot that are one colour from end to end: what a control shows where nothing was painted.
int SolidBlackRows(const ScreenShot& shot) {
    int rows = 0;
    for (int y = 0; y < shot.Height(); ++y) {
        bool black = true;
        for (int x = 0; x < shot.Width() && black; ++x) black = shot.At(x, y) == Rgb{0, 0, 0};
        rows += black ? 1 : 0;
    }
    return rows;
}

class DpiTest : public LauncherTest {
protected:
    void SetUp() override {
        if (ExpectedDpi() == 96) GTEST_SKIP() << "runs with E2E_DPI set, in a prefix of that density";
        LauncherTest::SetUp();
    }

    int Scale(int value) const { return static_cast<int>(std::lround(value * m_textHeight / 12.0)); }

    int m_textHeight = 12;
};

TEST_F(DpiTest, ClientAreaAndButtonsScaleWithTheTextHeight) {
    ASSERT_EQ(SystemDpi(), ExpectedDpi()) << "the Wine prefix is not at the density E2E_DPI names";
    m_textHeight = TextHeightAt(SystemDpi());
    ASSERT_GT(m_textHeight, 12) << "the font does not grow with the density";
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());

    HWND main = MainWindow();
    RECT client{};
    GetClientRect(main, &client);
    EXPECT_EQ(Width(client), Scale(557)) << "text height " << m_textHeight;
    EXPECT_EQ(Height(client), Scale(421)) << "text height " << m_textHeight;
    for (int i = 0; i < static_cast<int>(std::size(kButtonCaptions)); ++i) {
        SCOPED_TRACE("button " + ToUtf8(kButtonCaptions[i]));
        HWND button = Button(i);
        ASSERT_NE(button, nullptr);
        const RECT rect = RectInClient(main, button);
        EXPECT_EQ(rect.left, Scale(346));
        EXPECT_EQ(rect.top, Scale(24 + 48 * i));
        EXPECT_EQ(Width(rect), Scale(185));
        EXPECT_EQ(Height(rect), Scale(26));
        const RECT onScreen = WindowRect(button);
        ASSERT_TRUE(WaitUntilSettled(onScreen));
        EXPECT_EQ(SolidBlackRows(ScreenShot::Capture(onScreen)), 0) << "rows drawn from nothing";
    }
}

// The dialog's skinned controls keep the heights their skin pictures fix (buttons 21, gauge 20) and scale
// across; every row of them is drawn from the skin.
TEST_F(DpiTest, DialogControlsKeepTheirSkinHeightsAndShowOnlyTheirSkin) {
    ASSERT_EQ(SystemDpi(), ExpectedDpi());
    m_textHeight = TextHeightAt(SystemDpi());
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton)) << "not ready: focused button " << FocusedButton();
    Click(CenterOf(WindowRect(Button(2))));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return IsShown(dialog = FindTopLevel(Launcher().Id(), L"TForm2")); }));
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(Width(client), Scale(336));
    EXPECT_EQ(Height(client), Scale(78));
    struct Expected {
        const wchar_t* className;
        const wchar_t* text;
        int left, width, height;
    };
    const Expected controls[] = {{L"TbsSkinButton", L"安装", 170, Scale(75), 21},
                                 {L"TbsSkinButton", L"取消", 250, Scale(75), 21},
                                 {L"TbsSkinGauge", L"", 0, Scale(336), 20}};
    for (const Expected& e : controls) {
        SCOPED_TRACE(ToUtf8(e.className) + " " + ToUtf8(e.text));
        HWND control = nullptr;
        for (HWND child : ChildWindows(dialog))
            if (ClassName(child) == e.className && (*e.text == 0 || WindowText(child) == e.text)) control = child;
        ASSERT_NE(control, nullptr);
        const RECT rect = WindowRect(control);
        EXPECT_EQ(Width(rect), e.width);
        EXPECT_EQ(Height(rect), e.height);
        ASSERT_TRUE(WaitUntilSettled(rect));
        EXPECT_EQ(SolidBlackRows(ScreenShot::Capture(rect)), 0) << "rows drawn from nothing";
    }
    const RECT gauge = RectInClient(dialog, FindChild(dialog, L"TbsSkinGauge", L""));
    EXPECT_EQ(gauge.bottom, Height(client)) << "the gauge stays docked at the bottom";
    for (int i = 0; i < static_cast<int>(std::size(kButtonCaptions)); ++i) {
        // The main window's buttons stretch both ways, so they scale; they are hidden now but keep their size.
        const RECT rect = WindowRect(Button(i));
        EXPECT_EQ(Height(rect), Scale(26));
    }
}

}  // namespace
}  // namespace e2e
