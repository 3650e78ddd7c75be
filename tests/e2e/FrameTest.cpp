// End-to-end tests of the main window's skinned frame: size and shape, dragging, the caption buttons, the
// system menu, the keys the frame swallows, and the frame's looks against the skin's pictures.
#include "BackdropWindow.h"
#include "LauncherTest.h"
#include "SkinReference.h"

#include <sstream>

namespace e2e {
namespace {

// The outer size the frame keeps at start. The client area below is 10 narrower and 34 lower,
// which leaves borders of 5 at the left, right and bottom and a top band of 29: 567 - 557 - 5 = 5
// and 455 - 421 - 29 = 5.
constexpr SIZE kWindowSize{567, 455};
constexpr SIZE kClientSize{557, 421};
constexpr POINT kClientOffset{5, 29};
// A point in window coordinates inside the draggable caption area: a left drag here moves the
// window and a right click opens the system menu.
constexpr POINT kInCaptionArea{200, 15};
constexpr POINT kInClientArea{100, 300};  // window coordinates, away from every button
// A wall colour unlike the one the launcher shows at start. A restore that re-read wall.jpg would
// show this colour instead.
constexpr Color kOtherWallColor{40, 90, 220};
// How long a drag or a key is given to show an effect that must not come.
constexpr Milliseconds kShortAbsence{500};

// The caption buttons keep their distance from the window's right edge: left edge at W minus this.
enum class FrameButton : int { Close = 25, Maximize = 48, Minimize = 71, RollUp = 94 };

// Renders a rectangle as text, so rectangle comparisons are made on these strings and a failure
// prints both rectangles in full.
std::string Describe(const RECT& rect) {
    std::ostringstream text;
    text << '(' << rect.left << ", " << rect.top << ") - (" << rect.right << ", " << rect.bottom << ')';
    return text.str();
}

// The primary monitor's work area in screen coordinates. A maximized main window must match it
// exactly, and an all-zero rectangle comes back if the call fails.
RECT WorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Shared steps for the frame tests. All positions are given in window coordinates and turned into
// screen points at the moment of use, so they follow the window after a drag or a maximize.
class FrameTest : public LauncherTest96 {
protected:
    // Shown, in the foreground, and done with its start-up: the focus has reached the first button.
    void StartAndWaitReady() {
        // The window must be shown before waiting for the focus. Both are fatal assertions, so a
        // test stops here instead of sending input to a window that is not ready.
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
        ASSERT_TRUE(WaitForFocus(kInstallButton)) << "focused button at start: " << FocusedButton();
    }

    // Re-reads the window rectangle on every call, so a point stays correct after the window has
    // moved. Example: a window at (228, 150) turns kInCaptionArea (200, 15) into (428, 165).
    POINT AtWindow(POINT point) {
        const RECT outer = WindowRect(MainWindow());
        return {outer.left + point.x, outer.top + point.y};
    }

    // Button rectangles are 21 by 21 at y 4 to 25, anchored to the current right edge. With the
    // width of 567, the close button spans x 542 to 563; at a larger maximized width the buttons
    // move right with the edge.
    RECT ButtonRect(FrameButton button) {
        const int left = Width(WindowRect(MainWindow())) - static_cast<int>(button);
        return {left, 4, left + 21, 25};
    }

    POINT ButtonPoint(FrameButton button) { return AtWindow(CenterOf(ButtonRect(button))); }

    // The popup window may exist while hidden, so it counts as open only while shown. A closed
    // menu is therefore null whether it was hidden or destroyed.
    HWND Popup() {
        HWND popup = FindTopLevel(Launcher().Id(), L"SetupLauncherPopupMenu");
        return IsShown(popup) ? popup : nullptr;
    }

    // Returns null when no shown popup appears before the scaled timeout; callers assert on that
    // instead of failing here.
    HWND OpenSystemMenu() {
        Click(AtWindow(kInCaptionArea), MouseButton::Right);
        HWND popup = nullptr;
        WaitUntil([&] { return (popup = Popup()) != nullptr; });
        return popup;
    }

    // Counts only visible top-level windows of the launcher. A hidden helper window does not
    // change the count, but any new dialog or menu does.
    int VisibleTopLevelWindows() {
        int count = 0;
        for (HWND window : TopLevelWindows(Launcher().Id())) count += IsWindowVisible(window) ? 1 : 0;
        return count;
    }

    // Presses the left button at the window point, moves by the offset in steps and releases.
    void Drag(POINT from, POINT by) {
        // Moving in four steps gives the frame several motion messages during the press. The last
        // step, step * by / 4 with step 4, lands exactly on the offset: by (40, 30) passes (10,
        // 7), (20, 15), (30, 22) and ends at (40, 30).
        constexpr int kSteps = 4;
        const POINT start = AtWindow(from);
        MouseMove(start);
        MouseDown(MouseButton::Left);
        for (int step = 1; step <= kSteps; ++step)
            MouseMove({start.x + by.x * step / kSteps, start.y + by.y * step / kSteps});
        MouseUp(MouseButton::Left);
    }

    // Exact equality of all four edges: a window off by one pixel counts as not in place.
    bool HasBounds(const RECT& expected) {
        const RECT now = WindowRect(MainWindow());
        return EqualRect(&expected, &now) != FALSE;
    }

    bool WaitForBounds(const RECT& expected) {
        return WaitUntil([&] { return HasBounds(expected); });
    }

    // Holds only if the bounds matched on every poll for the whole window. A move that comes back
    // before the next poll can go unseen.
    bool BoundsStay(const RECT& expected, Milliseconds window = kShortAbsence) {
        return StaysFalse([&] { return !HasBounds(expected); }, window);
    }

    // Minimized means two things together: the main window is no longer shown and the separate
    // application window reports iconic.
    bool WaitForMinimized() {
        return WaitUntil([&] { return !IsShown(MainWindow()) && IsMinimized(ApplicationWindow()); });
    }

    // Succeeds only when the bounds reach the work area exactly, not when the window merely grows.
    bool Maximize() {
        Click(ButtonPoint(FrameButton::Maximize));
        return WaitForBounds(WorkArea());
    }

    // A missing picture is recorded as a non-fatal failure with the loader's error text. The
    // caller still gets null and must stop on it.
    const SkinPicture* Picture(const wchar_t* fileName) {
        std::string error;
        const SkinPicture* picture = LoadSkinPicture(fileName, &error);
        EXPECT_NE(picture, nullptr) << error;
        return picture;
    }

    // Waits until the main window shows the pieces (a repaint may be on its way), then reports.
    testing::AssertionResult WaitForFrameLook(const SkinPicture& picture, const std::vector<PicturePiece>& pieces,
                                              const SkinPicture* shape = nullptr) {
        // Takes a fresh screenshot of the whole window on every poll, so the pieces' destinations
        // are in window coordinates.
        auto shows = [&] { return ShowsPieces(ScreenShot::Capture(WindowRect(MainWindow())), picture, pieces, shape); };
        // The wait's own result is dropped. The final call below is what reports, and its
        // AssertionResult says which piece differs when the look never came within the scaled 3
        // seconds.
        WaitUntil([&] { return static_cast<bool>(shows()); }, Milliseconds(3000));
        return shows();
    }

    // Places the skin's source rectangle at the button's top-left corner in window coordinates, so
    // it follows the right edge as ButtonRect does.
    PicturePiece ButtonPiece(const char* name, FrameButton button, const RECT& source) {
        const RECT rect = ButtonRect(button);
        return {name, source, {rect.left, rect.top}};
    }
};

// ---- Size and shape ----------------------------------------------------------------------------------

// The mask cuts the top corners: rows 0 to 4 lose 5, 3, 2, 1 and 1 pixels at each end.
struct ShapePoint {
    // Names the point in failure messages, in terms of the row and of W, the width of 567.
    const char* name;
    POINT point;  // window coordinates
    bool inside;
};

// Pairs sit on both sides of each cut edge. Row 0 loses 5 at each end, so x 4 is out and x 5 is
// in, while W-5 = 562 is out and W-6 = 561 is in. Row 1 loses 3 (x 2 out, x 3 in), row 2 loses 2
// and rows 3 and 4 lose 1. Row 5 and the bottom corners are uncut.
constexpr ShapePoint kShapePoints[] = {
    {"row 0, x 0", {0, 0}, false},          {"row 0, x 4", {4, 0}, false},
    {"row 0, x 5", {5, 0}, true},           {"row 0, x W-6", {561, 0}, true},
    {"row 0, x W-5", {562, 0}, false},      {"row 0, x W-1", {566, 0}, false},
    {"row 1, x 2", {2, 1}, false},          {"row 1, x 3", {3, 1}, true},
    {"row 2, x 1", {1, 2}, false},          {"row 2, x 2", {2, 2}, true},
    {"row 3, x 0", {0, 3}, false},          {"row 3, x W-2", {565, 3}, true},
    {"row 4, x 0", {0, 4}, false},          {"row 4, x 1", {1, 4}, true},
    {"row 4, x W-1", {566, 4}, false},      {"row 5, x 0", {0, 5}, true},
    {"row 5, x W-1", {566, 5}, true},       {"bottom-left corner", {0, 454}, true},
    {"bottom-right corner", {566, 454}, true},
};

// Checks size and place, then the shape both ways: through the region's own data and through the
// system's hit testing.
TEST_F(FrameTest, WindowHasItsSizePlaceClientAreaAndShape) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    HWND main = MainWindow();
    const RECT outer = WindowRect(main);
    EXPECT_EQ(Width(outer), kWindowSize.cx);
    EXPECT_EQ(Height(outer), kWindowSize.cy);
    // The window is centred on the virtual screen, clamped at 0. On a 1024 wide screen: (1024 -
    // 567) / 2 = 228.
    EXPECT_EQ(outer.left, std::max(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - Width(outer)) / 2));
    EXPECT_EQ(outer.top, std::max(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - Height(outer)) / 2));
    const RECT client = ClientRectOnScreen(main);
    EXPECT_EQ(Width(client), kClientSize.cx);
    EXPECT_EQ(Height(client), kClientSize.cy);
    EXPECT_EQ(client.left - outer.left, kClientOffset.x);
    EXPECT_EQ(client.top - outer.top, kClientOffset.y);

    // The region's bounding box must cover the full window, so the cut corners are the only gaps
    // the region leaves.
    const std::optional<RECT> box = RegionBox(main);
    ASSERT_TRUE(box.has_value()) << "the window has no region";
    EXPECT_EQ(Describe(*box), Describe({0, 0, kWindowSize.cx, kWindowSize.cy}));
    // GetWindowRgn copies into an existing region, so an empty one is made first. The region it
    // fills uses window coordinates, which match the table's points.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(main, region), ERROR);
    for (const ShapePoint& point : kShapePoints) {
        EXPECT_EQ(PtInRegion(region, point.point.x, point.point.y) != FALSE, point.inside) << point.name;
        // The hit test must agree with the region: a point outside the shape must not belong to
        // the main window.
        const bool hitsWindow = WindowFromPoint(AtWindow(point.point)) == main;
        EXPECT_EQ(hitsWindow, point.inside) << point.name << ": WindowFromPoint";
    }
    DeleteObject(region);
}

// A black window of the test program lies under the main window's top-left corner: it shows through the cut
// pixels and gets the clicks there. It is there first, so the launcher's window comes up above it.
TEST_F(FrameTest, AClickInACutCornerReachesTheWindowBehind) {
    // Computes where the launcher's window will appear, using the same centring rule as above,
    // before the launcher is started.
    const POINT corner{std::max(0L, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - kWindowSize.cx) / 2),
                       std::max(0L, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - kWindowSize.cy) / 2)};
    // A 40 by 40 backdrop centred on that corner covers the cut pixels and extends beyond the
    // window on two sides.
    BackdropWindow backdrop({corner.x - 20, corner.y - 20, corner.x + 20, corner.y + 20});
    ASSERT_NE(backdrop.Handle(), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    // The corner must land exactly on the backdrop's centre, or the pixel and click checks below
    // would test the wrong place.
    ASSERT_EQ(WindowRect(MainWindow()).left, corner.x);
    ASSERT_EQ(WindowRect(MainWindow()).top, corner.y);
    const Rgb black{0, 0, 0};
    auto showsThroughTheCutOnly = [&] {
        // Pixel (0, 0) lies in the cut and must show the black backdrop. Pixel (5, 0) is the first
        // one inside row 0 and must show the frame.
        return ScreenPixel(AtWindow({0, 0})) == black && !(ScreenPixel(AtWindow({5, 0})) == black);
    };
    ASSERT_TRUE(WaitUntil(showsThroughTheCutOnly))
        << "the backdrop does not show through the cut corner only";

    Click(AtWindow({5, 0}));  // just inside the shape: the frame takes it
    EXPECT_TRUE(StaysFalse([&] { return backdrop.LeftPresses() > 0; }, kShortAbsence));
    Click(AtWindow({0, 0}));
    // Exactly one press: the earlier click at (5, 0) must not have reached the backdrop, and this
    // one must have.
    EXPECT_TRUE(WaitUntil([&] { return backdrop.LeftPresses() == 1; })) << "the click did not pass the corner";
    EXPECT_TRUE(Launcher().IsRunning());
}

// ---- Dragging ----------------------------------------------------------------------------------------

struct DragCase {
    // Names the case in the test's name and output.
    const char* name;
    // Where the left button goes down, before a drag of (40, 30).
    POINT from;  // window coordinates
    bool moves;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const DragCase& testCase, std::ostream* out) { *out << testCase.name; }

class CaptionDragTest : public FrameTest, public testing::WithParamInterface<DragCase> {};

// The drag must move the window by exactly the offset, or not at all, depending on the case.
TEST_P(CaptionDragTest, MovesTheWindowOnlyFromTheCaptionArea) {
    constexpr POINT kBy{40, 30};
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    const RECT before = WindowRect(MainWindow());
    Drag(GetParam().from, kBy);
    if (GetParam().moves) {
        RECT expected = before;
        OffsetRect(&expected, kBy.x, kBy.y);
        EXPECT_TRUE(WaitForBounds(expected)) << "now at " << Describe(WindowRect(MainWindow()));
    } else {
        EXPECT_TRUE(BoundsStay(before)) << "now at " << Describe(WindowRect(MainWindow()));
    }
    EXPECT_TRUE(IsShown(MainWindow()));
}

// The places pin down the draggable area. (200, 15) is inside it. x 15 and 25 lie left of it, x
// 471 and 472 right of it, and y 26 lies below it, so the area lies within x 26 to 470 and above y
// 26.
INSTANTIATE_TEST_SUITE_P(Places, CaptionDragTest,
                         testing::Values(DragCase{"CaptionArea", kInCaptionArea, true},
                                         DragCase{"SystemMenuButton", {15, 15}, false},
                                         DragCase{"LeftOfCaptionArea", {25, 15}, false},
                                         DragCase{"JustRightOfCaptionArea", {471, 15}, false},
                                         DragCase{"BeforeTheButtons", {472, 15}, false},
                                         DragCase{"BelowCaptionArea", {200, 26}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ending the program ------------------------------------------------------------------------------

enum class Ending { CloseClick, CloseDragOffAndRelease, CloseDragOffAndBack, AltF4 };

// Whether the gesture must end the program with exit code 0 (true) or leave it running with the
// window shown (false).
struct EndingCase {
    const char* name;
    Ending ending;
    bool ends;
};

// Lets gtest print a case by its name.
void PrintTo(const EndingCase& testCase, std::ostream* out) { *out << testCase.name; }

class EndingTest : public FrameTest, public testing::WithParamInterface<EndingCase> {
protected:
    // Off the close button in two moves, through the caption band into the client area, as a real pointer
    // goes: under load Wine now and then loses a single pointer motion seen by a window holding the capture.
    void MoveOffTheCloseButton() {
        // The first move keeps the pointer at button height, 30 pixels left of the close button's
        // centre; the second move reaches the client area.
        MouseMove(AtWindow({CenterOf(ButtonRect(FrameButton::Close)).x - 30, 14}));
        MouseMove(AtWindow(kInClientArea));
    }

    // Each gesture drives input from outside the program, so it reaches whatever window is under
    // the pointer or holds the focus.
    void Perform(Ending ending) {
        const POINT close = ButtonPoint(FrameButton::Close);
        switch (ending) {
        case Ending::CloseClick: Click(close); break;
        // Pressing and then leaving the button before the release must cancel the close.
        case Ending::CloseDragOffAndRelease:
            MouseMove(close);
            MouseDown(MouseButton::Left);
            MoveOffTheCloseButton();
            MouseUp(MouseButton::Left);
            break;
        // Returning onto the button before the release makes the press count again, so the release
        // closes the program.
        case Ending::CloseDragOffAndBack:
            MouseMove(close);
            MouseDown(MouseButton::Left);
            MoveOffTheCloseButton();
            MouseMove(close);
            MouseUp(MouseButton::Left);
            break;
        // Alt is held across the whole F4 press, as a user would hold it.
        case Ending::AltF4:
            KeyDown(VK_MENU);
            PressKey(VK_F4);
            KeyUp(VK_MENU);
            break;
        }
    }
};

// Ending cases wait for the process to exit and for exit code 0. The other cases watch for the
// scaled absence window that the process stays alive.
TEST_P(EndingTest, EndsTheProgramWithExitCodeZeroOrNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    Perform(GetParam().ending);
    if (GetParam().ends) {
        ASSERT_TRUE(Launcher().WaitForExit()) << "the program is still running";
        // ExitCode() is empty while the process runs, and an empty value compares unequal to 0.
        EXPECT_EQ(Launcher().ExitCode(), 0u);
    } else {
        EXPECT_TRUE(StaysFalse([&] { return !Launcher().IsRunning(); })) << "the program ended";
        EXPECT_TRUE(IsShown(MainWindow()));
    }
}

// The test names come from the case names, so a failure names the gesture.
INSTANTIATE_TEST_SUITE_P(Gestures, EndingTest,
                         testing::Values(EndingCase{"CloseButtonClick", Ending::CloseClick, true},
                                         EndingCase{"CloseButtonDragOffAndRelease", Ending::CloseDragOffAndRelease,
                                                    false},
                                         EndingCase{"CloseButtonDragOffAndBack", Ending::CloseDragOffAndBack, true},
                                         EndingCase{"AltF4", Ending::AltF4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Minimize and maximize ---------------------------------------------------------------------------

enum class StartState { Normal, Maximized };

// Which state the window is in before it is minimized.
struct MinimizeCase {
    const char* name;
    StartState state;
};

// Lets gtest print a case by its name.
void PrintTo(const MinimizeCase& testCase, std::ostream* out) { *out << testCase.name; }

class MinimizeTest : public FrameTest, public testing::WithParamInterface<MinimizeCase> {};

// Restoring the application shows the main window as it was; it was never hidden in the program's sense,
// so wall.jpg is not read again.
TEST_P(MinimizeTest, RestoringShowsTheWindowAsItWas) {
    // The original wall colour must be on screen before the file is replaced, so that a later
    // re-read would be visible as a colour change.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_TRUE(WaitForWallColor());
    if (GetParam().state == StartState::Maximized) {
        ASSERT_TRUE(Maximize()) << "maximize did not fill the work area";
    }
    const RECT before = WindowRect(MainWindow());

    Click(ButtonPoint(FrameButton::Minimize));
    ASSERT_TRUE(WaitForMinimized()) << "the minimize button did not minimize the application";
    // Writes the wall file only while the application is minimized, so any read during the restore
    // would pick up the new colour.
    WriteWall(SolidJpeg(64, 48, kOtherWallColor));
    // Restores through the application window, as the taskbar would. Posting keeps the driver from
    // blocking on the launcher's message loop.
    PostMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "restoring did not show the main window";
    // Compared as text, so a failure prints both rectangles. A maximized start must come back
    // still filling the work area.
    EXPECT_EQ(Describe(WindowRect(MainWindow())), Describe(before));
    EXPECT_TRUE(StaysFalse([&] { return MessageBoxNow() != nullptr; }, kShortAbsence));
    // Waits until the client area stops changing, so the colour check sees the finished repaint
    // and not a partial one.
    ASSERT_TRUE(WaitUntilSettled(ClientRectOnScreen(MainWindow())));
    EXPECT_TRUE(ShowsWallColor()) << "the picture was read again";
}

INSTANTIATE_TEST_SUITE_P(States, MinimizeTest,
                         testing::Values(MinimizeCase{"Normal", StartState::Normal},
                                         MinimizeCase{"Maximized", StartState::Maximized}),
                         [](const auto& info) { return std::string(info.param.name); });

// One maximize click fills the work area, and the next click must return the window to its exact
// earlier rectangle, not merely a similar one.
TEST_F(FrameTest, MaximizeFillsTheWorkAreaPinsTheWindowAndGoesBackExactly) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    const RECT before = WindowRect(MainWindow());
    ASSERT_TRUE(Maximize()) << "now at " << Describe(WindowRect(MainWindow())) << ", work area "
                            << Describe(WorkArea());

    // Moves the pointer off the buttons, so the maximize button shows its normal picture and not a
    // hover one.
    MouseMove(AtWindow(kInClientArea));
    const SkinPicture* active = Picture(L"active.BMP");
    ASSERT_NE(active, nullptr);
    const PicturePiece restore = ButtonPiece("maximize button", FrameButton::Maximize, skin::kRestoreNormal);
    EXPECT_TRUE(WaitForFrameLook(*active, {restore}))
        << "the maximize button does not show the restore picture";

    // A drag that would move the normal window by (40, 30) must leave the maximized one where it
    // is.
    Drag(kInCaptionArea, {40, 30});
    EXPECT_TRUE(BoundsStay(WorkArea())) << "a caption drag moved the maximized window";

    Click(ButtonPoint(FrameButton::Maximize));
    EXPECT_TRUE(WaitForBounds(before)) << "now at " << Describe(WindowRect(MainWindow()));
}

// ---- System menu -------------------------------------------------------------------------------------

// Items and the divider stacked inside the popup frame's top and bottom margins, all from the skin.
int ExpectedMenuHeight() {
    // The popup height is built from the skin's own numbers. Any value that cannot be read makes
    // the result -1, which the test rejects.
    std::string error;
    const SkinPicture* frame = LoadSkinPicture(L"pw.bmp", &error);
    const std::optional<RECT> items = SkinIniRect("POPUPWINDOW", "itemsrect");
    const std::optional<RECT> item = SkinIniRect("menuitem", "skinrect");
    const std::optional<RECT> divider = SkinIniRect("menuitem", "dividerrect");
    if (!frame || !items || !item || !divider) return -1;
    // Top margin + bottom margin (the frame height minus the items' bottom) + three item rows +
    // one divider. Example: a top of 10, a 60 high frame with items ending at 50, items of 20 and
    // a divider of 7 give 10 + 10 + 60 + 7 = 87.
    return items->top + (frame->Height() - items->bottom) + 3 * Height(*item) + Height(*divider);
}

// The larger of the horizontal and vertical gaps from the point to the rectangle, treating right
// and bottom as exclusive; 0 inside. Example: point (100, 50) and rect (110, 40, 200, 60) give dx
// = 10, dy = 0 and so a distance of 10.
LONG DistanceToRect(POINT point, const RECT& rect) {
    const LONG dx = std::max({rect.left - point.x, 0L, point.x - (rect.right - 1)});
    const LONG dy = std::max({rect.top - point.y, 0L, point.y - (rect.bottom - 1)});
    return std::max(dx, dy);
}

// The menu may be placed anywhere near the pointer, but within 24 pixels of it.
TEST_F(FrameTest, RightClickInTheCaptionAreaOpensTheSystemMenuNearThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    HWND popup = OpenSystemMenu();
    ASSERT_NE(popup, nullptr) << "no popup menu showed";
    const RECT rect = WindowRect(popup);
    EXPECT_LE(DistanceToRect(AtWindow(kInCaptionArea), rect), 24) << "menu at " << Describe(rect);
    const int expectedHeight = ExpectedMenuHeight();
    ASSERT_GT(expectedHeight, 0) << "cannot read the popup sizes from the skin in " << SkinFolder().string();
    EXPECT_EQ(Height(rect), expectedHeight) << "three items of 20 and a divider of 7 within the popup frame";
    // The popup must not get a taskbar entry and must stay above the launcher's other windows.
    const LONG exStyle = GetWindowLongW(popup, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0) << "a menu takes no taskbar entry";
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    EXPECT_EQ(OwnerOf(popup), MainWindow()) << "owner class " << ToUtf8(ClassName(OwnerOf(popup)));

    // Escape goes to the foreground, which must route it to the menu; afterwards the main window
    // stays up and the program keeps running.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return Popup() == nullptr; })) << "Escape did not close the menu";
    EXPECT_TRUE(IsShown(MainWindow()));
    EXPECT_TRUE(Launcher().IsRunning());
}

enum class MenuOutcome { Minimized, Maximized, Ended };

// Keys pressed in order once the menu is open, and the effect they must have.
struct MenuChoiceCase {
    const char* name;
    std::vector<WORD> keys;
    MenuOutcome outcome;
};

// Lets gtest print a case by its name.
void PrintTo(const MenuChoiceCase& testCase, std::ostream* out) { *out << testCase.name; }

class SystemMenuChoiceTest : public FrameTest, public testing::WithParamInterface<MenuChoiceCase> {};

// Each key is pressed and released in turn. No wait happens between keys, so the menu must handle
// them as they queue up.
TEST_P(SystemMenuChoiceTest, KeysChooseTheEntry) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    ASSERT_NE(OpenSystemMenu(), nullptr);
    for (WORD key : GetParam().keys) PressKey(key);
    switch (GetParam().outcome) {
    case MenuOutcome::Minimized: EXPECT_TRUE(WaitForMinimized()); break;
    case MenuOutcome::Maximized:
        EXPECT_TRUE(WaitForBounds(WorkArea())) << "now at " << Describe(WindowRect(MainWindow()));
        break;
    // The process is gone, so there is no popup left to check and the test returns early.
    case MenuOutcome::Ended:
        ASSERT_TRUE(Launcher().WaitForExit()) << "the program is still running";
        EXPECT_EQ(Launcher().ExitCode(), 0u);
        return;
    }
    EXPECT_TRUE(WaitUntil([&] { return Popup() == nullptr; })) << "the menu stayed open";
}

// Two Downs and Enter must reach the same entry as the letter X.
INSTANTIATE_TEST_SUITE_P(Keys, SystemMenuChoiceTest,
                         testing::Values(MenuChoiceCase{"LetterN", {'N'}, MenuOutcome::Minimized},
                                         MenuChoiceCase{"LetterX", {'X'}, MenuOutcome::Maximized},
                                         MenuChoiceCase{"DownDownEnter", {VK_DOWN, VK_DOWN, VK_RETURN},
                                                        MenuOutcome::Maximized},
                                         MenuChoiceCase{"LetterC", {'C'}, MenuOutcome::Ended}),
                         [](const auto& info) { return std::string(info.param.name); });

// The maximized window still opens the menu, and R must return it to the exact rectangle it had
// before X.
TEST_F(FrameTest, SystemMenuOfTheMaximizedWindowRestores) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    const RECT before = WindowRect(MainWindow());
    ASSERT_NE(OpenSystemMenu(), nullptr);
    PressKey('X');
    ASSERT_TRUE(WaitForBounds(WorkArea()));
    // The first menu must be gone before a second is opened, or Popup() could find the old one.
    ASSERT_TRUE(WaitUntil([&] { return Popup() == nullptr; }));
    ASSERT_NE(OpenSystemMenu(), nullptr) << "no menu on the maximized window";
    PressKey('R');
    EXPECT_TRUE(WaitForBounds(before)) << "now at " << Describe(WindowRect(MainWindow()));
}

// Right clicks elsewhere on the frame open nothing; nor do they change anything else.
TEST_F(FrameTest, RightClicksOutsideTheCaptionAreaOpenNoMenu) {
    // Each place is a window point just outside the caption area or on a border or button. The
    // button points are the button centres for a 567 wide window: x 483, 506, 529 and 552.
    const struct {
        const char* name;
        POINT point;  // window coordinates
    } places[] = {
        {"system-menu button", {15, 15}}, {"left of the caption area", {25, 15}},
        {"above the caption area", {200, 3}}, {"below the caption area", {200, 26}},
        {"before the buttons", {472, 15}}, {"roll-up button", {483, 14}},
        {"minimize button", {506, 14}}, {"maximize button", {529, 14}},
        {"close button", {552, 14}}, {"left border", {2, 200}},
        {"right border", {564, 200}}, {"bottom border", {200, 452}},
    };
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    const RECT before = WindowRect(MainWindow());
    for (const auto& place : places) {
        // Puts the place's name on every failure in this pass of the loop.
        SCOPED_TRACE(place.name);
        Click(AtWindow(place.point), MouseButton::Right);
        EXPECT_TRUE(StaysFalse([&] { return Popup() != nullptr; }, kShortAbsence)) << "a menu opened";
        // Closes a menu that opened by mistake, so the next place starts from the same state.
        if (Popup() != nullptr) PressKey(VK_ESCAPE);
    }
    EXPECT_EQ(Describe(WindowRect(MainWindow())), Describe(before));
    EXPECT_TRUE(IsShown(MainWindow()));
    EXPECT_TRUE(Launcher().IsRunning());
}

// ---- Keys the frame swallows -------------------------------------------------------------------------

struct MenuKeyCase {
    // Names the case in the test's name and output.
    const char* name;
    std::vector<WORD> held;  // pressed before and released after the key
    WORD key;
};

// Lets gtest print a case by its name.
void PrintTo(const MenuKeyCase& testCase, std::ostream* out) { *out << testCase.name; }

class MenuKeyTest : public FrameTest, public testing::WithParamInterface<MenuKeyCase> {};

// No menu opens, nothing is clicked, and the keyboard goes on working as before: had the platform entered
// its menu mode, the Tab after the key would not move the focus.
TEST_P(MenuKeyTest, OpensNothingAndLeavesTheKeyboardWorking) {
    // The pointer is parked in the client area and the window settles before the screenshot, so
    // that a hover or a late repaint does not count as a change.
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    MouseMove(AtWindow(kInClientArea));
    const RECT bounds = WindowRect(MainWindow());
    ASSERT_TRUE(WaitUntilSettled(bounds));
    const ScreenShot before = ScreenShot::Capture(bounds);
    const int windowsBefore = VisibleTopLevelWindows();
    // Held keys go down in order and come up in the same order, around one press of the key.
    for (WORD held : GetParam().held) KeyDown(held);
    PressKey(GetParam().key);
    for (WORD held : GetParam().held) KeyUp(held);
    // Watches both for the menu popup and for any other new visible window of the launcher.
    EXPECT_TRUE(StaysFalse([&] { return Popup() != nullptr || VisibleTopLevelWindows() != windowsBefore; },
                           kShortAbsence))
        << "a window opened";
    EXPECT_EQ(GetForegroundWindow(), MainWindow());
    EXPECT_TRUE(WaitUntilSettled(bounds));
    // Compares pixel for pixel with the screenshot taken before, at the window's current
    // rectangle. A moved window would also fail here.
    EXPECT_TRUE(ScreenShot::Capture(WindowRect(MainWindow())) == before) << "the window looks different";
    // The install button had the focus at start, so a key treated as a click would have started an
    // installer.
    EXPECT_EQ(InstallerStarts(), 0) << "the key clicked the focused button";
    PressKey(VK_TAB);
    // The focus must move from the first button to button 1. It stays put if the key left the
    // frame in a menu mode that takes Tab.
    EXPECT_TRUE(WaitForFocus(1)) << "Tab no longer moves the focus: focused " << FocusedButton();
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         testing::Values(MenuKeyCase{"Alt", {}, VK_MENU}, MenuKeyCase{"F10", {}, VK_F10},
                                         MenuKeyCase{"AltSpace", {VK_MENU}, VK_SPACE}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Looks -------------------------------------------------------------------------------------------

// The frame picture's parts that are copied unchanged to the window's corners, in window coordinates.
std::vector<PicturePiece> FrameCorners(SIZE window) {
    // Each piece is {source rectangle in the frame picture, destination in the window}. The
    // right-side pieces are anchored to the window's far edges: the 99 wide top-right piece lands
    // at x W - 99 = 468, and the 5 row bottom corners land at y H - 5 = 450.
    return {
        {"top-left, left of the caption text", {0, 0, 27, 29}, {0, 0}},
        {"top-right with the caption buttons", {53, 0, 152, 29}, {window.cx - 99, 0}},
        {"left border's lower end", {0, 118, 5, 120}, {0, window.cy - 7}},
        {"bottom-left corner", {0, 120, 6, 125}, {0, window.cy - 5}},
        {"right border's lower end", {147, 119, 152, 120}, {window.cx - 5, window.cy - 6}},
        {"bottom-right corner", {146, 120, 152, 125}, {window.cx - 6, window.cy - 5}},
    };
}

// Which look of the frame a case checks: active or inactive, and the close button's hot, pressed
// and back-to-normal states.
enum class FrameState { Active, Inactive, CloseHovered, ClosePressed, CloseLeft };

// Names the case and the state whose look is checked.
struct FrameLookCase {
    const char* name;
    FrameState state;
};

// Lets gtest print a case by its name.
void PrintTo(const FrameLookCase& testCase, std::ostream* out) { *out << testCase.name; }

class FrameLookTest : public FrameTest, public testing::WithParamInterface<FrameLookCase> {};

// Each state is set up by real input and checked against the skin's pictures. The mask limits the
// corner pieces to the window's shape.
TEST_P(FrameLookTest, ShowsTheSkinPictures) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitReady());
    const SkinPicture* mask = Picture(L"mask.bmp");
    const SkinPicture* active = Picture(L"active.BMP");
    ASSERT_TRUE(mask && active);
    // Starts every case with the pointer away from the buttons, so no button is hot unless the
    // case makes it so.
    MouseMove(AtWindow(kInClientArea));
    switch (GetParam().state) {
    case FrameState::Active: {
        const SkinPicture* frame = Picture(L"main.bmp");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(WaitForFrameLook(*frame, FrameCorners(kWindowSize), mask));
        break;
    }
    case FrameState::Inactive: {
        const SkinPicture* frame = Picture(L"inactivemain.bmp");
        ASSERT_NE(frame, nullptr);
        // A window of the test program at the screen's top-left. It lives only for this case and
        // takes the activation from the launcher.
        BackdropWindow other({0, 0, 100, 100});
        // The test is about the frame's inactive look, not the keyboard: another window must take the
        // activation, and only forcing it to the foreground does that from outside the program.
        ASSERT_TRUE(BringToForeground(other.Handle()));
        EXPECT_TRUE(WaitForFrameLook(*frame, FrameCorners(kWindowSize), mask));
        break;
    }
    case FrameState::CloseHovered:
        MouseMove(ButtonPoint(FrameButton::Close));
        // Only the button is compared, using the active frame picture's hot close source.
        EXPECT_TRUE(WaitForFrameLook(*active, {ButtonPiece("close button", FrameButton::Close, skin::kCloseHot)}));
        break;
    case FrameState::CloseLeft: {
        // Hot, then the pointer leaves the window straight from the button: no mouse message reaches the
        // window, and only its hover timer brings the button back to normal.
        const SkinPicture* frame = Picture(L"main.bmp");
        ASSERT_NE(frame, nullptr);
        MouseMove(ButtonPoint(FrameButton::Close));
        ASSERT_TRUE(WaitForFrameLook(*active, {ButtonPiece("close button", FrameButton::Close, skin::kCloseHot)}));
        const RECT window = WindowRect(MainWindow());
        // A point 20 pixels above and right of the window, reached in one move from the button, so
        // no motion inside the window marks the leave.
        MouseMove({window.right + 20, window.top - 20});
        EXPECT_TRUE(WaitForFrameLook(*frame, FrameCorners(kWindowSize), mask));
        break;
    }
    case FrameState::ClosePressed:
        MouseMove(ButtonPoint(FrameButton::Close));
        MouseDown(MouseButton::Left);
        // The pressed picture must show while the button is still held down.
        EXPECT_TRUE(WaitForFrameLook(*active, {ButtonPiece("close button", FrameButton::Close, skin::kClosePressed)}));
        // Releasing off the button keeps the program running, so the launcher ends through the
        // test's normal cleanup.
        MouseMove(AtWindow(kInClientArea));  // off the button: the release closes nothing
        MouseUp(MouseButton::Left);
        break;
    }
}

// One test per frame state, named after the state so a failure says which look differed.
INSTANTIATE_TEST_SUITE_P(States, FrameLookTest,
                         testing::Values(FrameLookCase{"Active", FrameState::Active},
                                         FrameLookCase{"Inactive", FrameState::Inactive},
                                         FrameLookCase{"CloseHovered", FrameState::CloseHovered},
                                         FrameLookCase{"ClosePressed", FrameState::ClosePressed},
                                         FrameLookCase{"CloseLeft", FrameState::CloseLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
