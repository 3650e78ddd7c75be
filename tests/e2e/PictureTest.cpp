// End-to-end tests of the background picture wall.jpg: the error box for each kind of bad file, the picture
// staying as loaded while the file changes under the running program, the process's peak memory with the
// largest pictures, print-work colours, and the picture following the window when it is maximised.
#include "LauncherTest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace e2e {
namespace {

enum class Wall { Missing, Bitmap, Empty, DamagedAfterHeader, Bomb };
// When the box comes up: load errors before the window shows, decoding errors at its first drawing.
enum class BoxTiming { BeforeWindow, AfterWindow, Either };
enum class Match { Exact, Prefix };

struct PictureFault {
    const char* name;
    Wall wall;
    std::wstring_view exeName;
    std::wstring_view title;
    BoxTiming timing;
};

void PrintTo(const PictureFault& testCase, std::ostream* out) { *out << testCase.name; }

std::wstring JpegError(int code) { return L"JPEG error #" + std::to_wstring(code) + L"."; }

class PictureFaultTest : public LauncherTest96, public testing::WithParamInterface<PictureFault> {
protected:
    void PlaceWall(Wall wall) {
        switch (wall) {
        case Wall::Missing: RemoveWall(); break;
        case Wall::Bitmap: WriteWall(TinyBitmap()); break;
        case Wall::Empty: WriteWall({}); break;
        case Wall::DamagedAfterHeader: WriteWall(JpegDamagedAfterHeader()); break;
        case Wall::Bomb: WriteWall(JpegBomb()); break;
        }
    }

    std::pair<std::wstring, Match> ExpectedMessage(Wall wall) const {
        switch (wall) {
        case Wall::Missing: return {L"Cannot open file " + (ProgramFolder() / L"wall.jpg").native() + L".", Match::Exact};
        case Wall::Bitmap: return {JpegError(JpegCodeNotJpeg()), Match::Exact};
        case Wall::Empty: return {JpegError(JpegCodeEmptyInput()), Match::Exact};
        case Wall::DamagedAfterHeader: return {JpegError(JpegCodeBadProgression()), Match::Exact};
        case Wall::Bomb: return {L"JPEG picture is too large", Match::Prefix};
        }
        return {};
    }
};

TEST_P(PictureFaultTest, ShowsOneErrorBoxAndGoesOn) {
    const PictureFault& fault = GetParam();
    MakeProgramFolder(L"program", std::wstring(fault.exeName));
    PlaceWall(fault.wall);
    ASSERT_NO_FATAL_FAILURE(Start());

    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no error box";
    const MessageBoxInfo info = ReadMessageBox(box);
    const auto [message, match] = ExpectedMessage(fault.wall);
    if (match == Match::Exact) {
        EXPECT_EQ(info.text, message);
    } else {
        EXPECT_EQ(info.text.substr(0, message.size()), message) << "whole text: " << ToUtf8(info.text);
    }
    EXPECT_EQ(info.caption, fault.title);
    EXPECT_EQ(info.owner, ApplicationWindow()) << "the application window owns the box";
    if (fault.timing == BoxTiming::BeforeWindow) {
        EXPECT_FALSE(IsShown(MainWindow())) << "the box came after the window";
    } else if (fault.timing == BoxTiming::AfterWindow) {
        EXPECT_TRUE(IsShown(MainWindow())) << "the box came before the window";
    }

    ASSERT_TRUE(PressOk(box));
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "no main window after the box";
    ForceRepaint(MainWindow());
    EXPECT_TRUE(StaysFalse([&] { return MessageBoxNow() != nullptr; })) << "the error came up again";

    // The window works on: the keyboard is back on it by itself and still moves the focus.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); }))
        << "after the box the keyboard went to " << ToUtf8(ClassName(GetForegroundWindow()));
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitForFocus(1));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, PictureFaultTest,
    testing::Values(PictureFault{"Missing", Wall::Missing, L"Setup.exe", L"Setup", BoxTiming::BeforeWindow},
                    PictureFault{"MissingUnderChineseName", Wall::Missing, L"安装程序.exe", L"安装程序",
                                 BoxTiming::BeforeWindow},
                    PictureFault{"Bitmap", Wall::Bitmap, L"Setup.exe", L"Setup", BoxTiming::BeforeWindow},
                    PictureFault{"Empty", Wall::Empty, L"Setup.exe", L"Setup", BoxTiming::AfterWindow},
                    PictureFault{"DamagedAfterHeader", Wall::DamagedAfterHeader, L"Setup.exe", L"Setup",
                                 BoxTiming::AfterWindow},
                    PictureFault{"Bomb", Wall::Bomb, L"my.setup.v2.exe", L"my", BoxTiming::Either}),
    [](const auto& info) { return std::string(info.param.name); });

class PictureReloadTest : public LauncherTest96 {};

// The picture is read when the window is shown, not when it is painted.
TEST_F(PictureReloadTest, ReplacingTheFileWhileShownChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForWallColor()) << "the first picture never showed";
    WriteWall(SolidJpeg(64, 48, {40, 90, 220}));
    ForceRepaint(MainWindow());
    ASSERT_TRUE(WaitUntilSettled(ClientRectOnScreen(MainWindow())));
    const Rgb now = ClientPixel(60, 60);
    EXPECT_TRUE(ShowsWallColor()) << "the background changed to " << now.red << "," << now.green << "," << now.blue;
    EXPECT_EQ(MessageBoxNow(), nullptr);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// ---- Memory ------------------------------------------------------------------------------------------

// No wall.jpg of any content may take the whole process above this, as the host system counts it.
constexpr long long kPeakLimitKb = 256LL * 1000;

std::string ReadWholeFile(const std::wstring& path) {
    OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    if (!file) return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    return text;
}

// The peak resident size (VmHWM) of the Linux process that runs the program, found through Wine's view of
// /proc by the program's command line, which names the executable's unique path in the test's folder.
// -1 when no such process is found.
long long PeakResidentKb(const fs::path& exePath) {
    std::string wanted = ToUtf8(exePath.native());
    for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return -1;
    long long peak = -1;
    do {
        const std::wstring name = found.cFileName;
        if (name.empty() || name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        std::string commandLine = ReadWholeFile(L"Z:\\proc\\" + name + L"\\cmdline");
        for (char& c : commandLine) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (commandLine.find(wanted) == std::string::npos) continue;
        const std::string status = ReadWholeFile(L"Z:\\proc\\" + name + L"\\status");
        const std::size_t at = status.find("VmHWM:");
        if (at != std::string::npos) peak = std::max(peak, std::atoll(status.c_str() + at + 6));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return peak;
}

enum class Outcome { Refused, Shown };

struct BigPicture {
    const char* name;
    int width;
    int height;
    JpegMode mode;
    bool detailed;  // a real picture with data all through; otherwise a tiny file that only claims the size
    Outcome outcome;
};

void PrintTo(const BigPicture& picture, std::ostream* out) { *out << picture.name; }

class PicturePeakTest : public LauncherTest96, public testing::WithParamInterface<BigPicture> {};

// Tiny files that claim huge sizes, and the largest pictures the limits accept, real ones included: each is
// either refused with the clear message or shown, and the process stays below the bound either way.
TEST_P(PicturePeakTest, ProcessStaysWithinTheMemoryBound) {
    const BigPicture& picture = GetParam();
    WriteWall(picture.detailed ? DetailedJpeg(picture.width, picture.height, kWallColor, picture.mode)
                               : JpegClaiming(picture.width, picture.height, picture.mode));
    ASSERT_NO_FATAL_FAILURE(Start());
    if (picture.outcome == Outcome::Refused) {
        HWND box = WaitForMessageBox();
        ASSERT_NE(box, nullptr) << "no error box";
        const std::wstring text = ReadMessageBox(box).text;
        EXPECT_EQ(text.rfind(L"JPEG picture is too large", 0), 0u) << ToUtf8(text);
        ASSERT_TRUE(PressOk(box));
    }
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "no main window";
    if (picture.detailed) {
        EXPECT_TRUE(WaitForWallColor()) << "the picture is not shown";
    }
    // The picture is decoded by the time the first repaint is over: once the screen has settled and the window
    // answers a message, it is.
    ASSERT_TRUE(WaitUntilSettled(ClientRectOnScreen(MainWindow()))) << "the window never finished painting";
    EXPECT_EQ(WindowText(MainWindow()), kMainCaption);
    if (picture.outcome == Outcome::Shown) {
        EXPECT_EQ(MessageBoxNow(), nullptr) << "an accepted picture gave an error";
    }
    const long long peakKb = PeakResidentKb(ExePath());
    ASSERT_GT(peakKb, 0) << "the launcher's process was not found under /proc";
    RecordProperty("peak_kb", std::to_string(peakKb));
    std::printf("[ peak     ] %s: %lld kB\n", picture.name, peakKb);
    EXPECT_LE(peakKb, kPeakLimitKb) << picture.name;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, PicturePeakTest,
    testing::Values(
        BigPicture{"ProgressiveClaiming8192", 8192, 8192, JpegMode::Progressive, false, Outcome::Refused},
        BigPicture{"ProgressiveClaiming16000", 16000, 16000, JpegMode::Progressive, false, Outcome::Refused},
        BigPicture{"ProgressiveClaiming32768x2048", 32768, 2048, JpegMode::Progressive, false, Outcome::Refused},
        BigPicture{"BaselineClaiming8192", 8192, 8192, JpegMode::Baseline, false, Outcome::Shown},
        BigPicture{"BaselineClaiming32768x2048", 32768, 2048, JpegMode::Baseline, false, Outcome::Shown},
        BigPicture{"ProgressiveClaiming8000x6000", 8000, 6000, JpegMode::Progressive, false, Outcome::Shown},
        BigPicture{"RealProgressive8000x6000", 8000, 6000, JpegMode::Progressive, true, Outcome::Shown},
        BigPicture{"RealBaseline8192", 8192, 8192, JpegMode::Baseline, true, Outcome::Shown}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Ending while the picture is still being decoded ----------------------------------------------------

struct EarlyEnd {
    const char* name;
    WORD showCommand;
    bool heavy; // the slowest picture to decode within the limits, instead of an ordinary large photograph
};

void PrintTo(const EarlyEnd& testCase, std::ostream* out) { *out << testCase.name; }

class PictureEarlyEndTest : public LauncherTest96, public testing::WithParamInterface<EarlyEnd> {};

// Made once: it takes seconds.
const Bytes& HeavyPicture() {
    static const Bytes picture = HeavyGreyJpeg(8192, 5120);
    return picture;
}

// A large picture is read and decoded while the program starts; the program is told to end as soon as it can
// hear it (minimised before the first showing, or right when the window shows): it ends quietly, with no box.
// Before the first showing nothing waits for the decoding: the program ends at once however long it would take.
TEST_P(PictureEarlyEndTest, EndsQuietly) {
    const EarlyEnd& end = GetParam();
    WriteWall(end.heavy ? HeavyPicture() : DetailedJpeg(8000, 6000, kWallColor, JpegMode::Progressive));
    StartOptions options;
    options.showCommand = end.showCommand;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_TRUE(WaitUntil([&] {
        return end.showCommand == SW_SHOWMINNOACTIVE ? ApplicationWindow() && IsMinimized(ApplicationWindow())
                                                     : IsShown(MainWindow());
    })) << "the program never got that far";
    PostMessageW(ApplicationWindow(), WM_CLOSE, 0, 0);
    // A hang check from outside, generous for a loaded machine.
    const Milliseconds bound = end.heavy ? Milliseconds{3000} : kTimeout;
    ASSERT_TRUE(Launcher().WaitForExit(bound)) << "the program is still running";
    EXPECT_EQ(Launcher().ExitCode(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureEarlyEndTest,
                         testing::Values(EarlyEnd{"MinimisedBeforeTheFirstShowing", SW_SHOWMINNOACTIVE, false},
                                         EarlyEnd{"AsTheWindowShows", SW_SHOWNORMAL, false},
                                         EarlyEnd{"HeavyMinimisedBeforeTheFirstShowing", SW_SHOWMINNOACTIVE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Print work ----------------------------------------------------------------------------------------

struct PrintWork {
    const char* name;
    Ink form;
};

void PrintTo(const PrintWork& picture, std::ostream* out) { *out << picture.name; }

class PrintWorkTest : public LauncherTest96, public testing::WithParamInterface<PrintWork> {};

// The ink that gives the test's wall colour (200, 40, 120): no cyan, 204 magenta, 102 yellow, 55 black.
constexpr CmykColor kWallInk{0, 204, 102, 55};

TEST_P(PrintWorkTest, ShowsTheInkInItsScreenColours) {
    WriteWall(CmykJpeg(64, 48, kWallInk, GetParam().form));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    EXPECT_TRUE(WaitForWallColor()) << "shows " << ClientPixel(60, 60).red << "," << ClientPixel(60, 60).green << ","
                                    << ClientPixel(60, 60).blue;
    EXPECT_EQ(MessageBoxNow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Inks, PrintWorkTest,
                         testing::Values(PrintWork{"PlainCmyk", Ink::PlainCmyk},
                                         PrintWork{"InvertedCmyk", Ink::InvertedCmyk}, PrintWork{"Ycck", Ink::Ycck}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Maximise and restore ------------------------------------------------------------------------------

class PictureResizeTest : public LauncherTest96 {
protected:
    // The frame's maximise button: 21 x 21, its left edge 48 pixels from the window's right edge, 4 from the top.
    void ClickMaximizeButton() {
        const RECT outer = WindowRect(MainWindow());
        Click({outer.right - 48 + 10, outer.top + 14});
    }

    // The stripes are shrunk by averaging: an even grey all over the left half (nothing dropped, nothing
    // aliased), and the colour over the right half, so the picture fills exactly the client as it is now.
    testing::AssertionResult ShowsStripesAveraged() {
        const RECT client = ClientRectOnScreen(MainWindow());
        const ScreenShot shot = ScreenShot::Capture(client);
        const int w = shot.Width();
        const int h = shot.Height();
        const int y = h * 9 / 10;  // below the column of buttons
        for (int x = 2; x < w / 2 - 2; x += 3) {
            const Rgb p = shot.At(x, y);
            if (!IsNear(p, {128, 128, 128}, 40))
                return testing::AssertionFailure() << "not an even grey at " << x << "," << y << " of " << w << " x "
                                                   << h << ": " << p.red << "," << p.green << "," << p.blue;
        }
        for (const POINT p : {POINT{w / 2 + 3, y}, POINT{w - 3, y}, POINT{w - 3, 3}, POINT{w * 3 / 4, h - 3}}) {
            if (!IsNear(shot.At(p.x, p.y), {kWallColor.red, kWallColor.green, kWallColor.blue}, kJpegTolerance))
                return testing::AssertionFailure() << "not the wall colour at " << p.x << "," << p.y << " of " << w
                                                   << " x " << h;
        }
        return testing::AssertionSuccess();
    }

    bool WaitForStripes() {
        return WaitUntil([&] { return static_cast<bool>(ShowsStripesAveraged()); }, Milliseconds(5000));
    }
};

TEST_F(PictureResizeTest, MaximiseAndRestoreShowThePictureStretchedToTheNewClientAtFullQuality) {
    WriteWall(StripesAndColorJpeg(1600, 1200, kWallColor));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    EXPECT_TRUE(WaitForStripes()) << ShowsStripesAveraged();
    const RECT normal = WindowRect(MainWindow());

    ClickMaximizeButton();
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) > Width(normal); })) << "not maximised";
    EXPECT_TRUE(WaitForStripes()) << "maximised: " << ShowsStripesAveraged();

    ClickMaximizeButton();
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) == Width(normal); })) << "not restored";
    EXPECT_TRUE(WaitForStripes()) << "restored: " << ShowsStripesAveraged();
    EXPECT_EQ(MessageBoxNow(), nullptr);
}

// Started maximised, the first drawing is at the maximised client, not at the designed one, and restoring
// draws the picture afresh at the designed size.
TEST_F(PictureResizeTest, MaximisedStartShowsThePictureAtTheMaximisedClientAtFullQuality) {
    WriteWall(StripesAndColorJpeg(1600, 1200, kWallColor));
    StartOptions options;
    options.showCommand = SW_SHOWMAXIMIZED;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    // The skinned frame maximises by covering the work area, not through the system's maximised state.
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()) && Width(WindowRect(MainWindow())) == Width(workArea); }))
        << "not maximised";
    const RECT maximised = WindowRect(MainWindow());
    EXPECT_TRUE(WaitForStripes()) << "maximised: " << ShowsStripesAveraged();

    ClickMaximizeButton();
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) < Width(maximised); })) << "not restored";
    EXPECT_TRUE(WaitForStripes()) << "restored: " << ShowsStripesAveraged();
    EXPECT_EQ(MessageBoxNow(), nullptr);
}

enum class Meanwhile { WrittenTo, Removed };

void PrintTo(Meanwhile meanwhile, std::ostream* out) {
    *out << (meanwhile == Meanwhile::WrittenTo ? "written to" : "removed");
}

class PictureChangedTest : public PictureResizeTest, public testing::WithParamInterface<Meanwhile> {};

// The picture is the file as it was when the window showed: written to or removed afterwards, the file is not
// read again, and the picture as shown is stretched to the maximised client, with no box.
TEST_P(PictureChangedTest, KeepsThePictureAsShownAtANewSize) {
    WriteWall(StripesAndColorJpeg(1600, 1200, kWallColor));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    ASSERT_TRUE(WaitForStripes()) << ShowsStripesAveraged();
    const RECT normal = WindowRect(MainWindow());
    if (GetParam() == Meanwhile::WrittenTo) {
        WriteWall(SolidJpeg(64, 48, {40, 90, 220}));
    } else {
        RemoveWall();
    }

    ClickMaximizeButton();
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) > Width(normal); })) << "not maximised";
    ASSERT_TRUE(WaitUntilSettled(ClientRectOnScreen(MainWindow())));
    const RECT client = ClientRectOnScreen(MainWindow());
    const ScreenShot shot = ScreenShot::Capture(client);
    const int y = shot.Height() * 9 / 10;  // below the column of buttons
    EXPECT_TRUE(IsNear(shot.At(shot.Width() / 4, y), {128, 128, 128}, 40)) << "the stripes' grey is gone";
    EXPECT_TRUE(IsNear(shot.At(shot.Width() * 3 / 4, y), {kWallColor.red, kWallColor.green, kWallColor.blue},
                       kJpegTolerance))
        << "the picture's colour is gone";
    EXPECT_TRUE(IsNear(shot.At(shot.Width() - 3, 3), {kWallColor.red, kWallColor.green, kWallColor.blue},
                       kJpegTolerance))
        << "the picture does not fill the maximised client";
    EXPECT_EQ(MessageBoxNow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureChangedTest, testing::Values(Meanwhile::WrittenTo, Meanwhile::Removed),
                         [](const auto& info) {
                             return std::string(info.param == Meanwhile::WrittenTo ? "WrittenTo" : "Removed");
                         });

}  // namespace

namespace {

// ---- A failed picture leaves the frame's background ------------------------------------------------------

// The skin's plain client colour, which the frame paints where no picture lies.
constexpr Rgb kClientBackground{203, 226, 255};

enum class FailedWall { Empty, DamagedAfterHeader };
enum class FailedWhen { FirstShowing, AfterDialog };
enum class MaximisePath { FrameButton, SystemMenu, SystemCommand };

struct FailedPictureCase {
    const char* name;
    FailedWall wall;
    FailedWhen when;
    MaximisePath path;
};

void PrintTo(const FailedPictureCase& testCase, std::ostream* out) { *out << testCase.name; }

class FailedPictureTest : public LauncherTest96, public testing::WithParamInterface<FailedPictureCase> {
protected:
    Bytes FailedBytes() const {
        return GetParam().wall == FailedWall::Empty ? Bytes{} : JpegDamagedAfterHeader();
    }

    // Every sampled pixel of the client area outside the column of buttons shows the frame's background: no
    // black where nothing was painted, no trace of an earlier picture.
    testing::AssertionResult ShowsBackgroundEverywhere() {
        const ScreenShot shot = ScreenShot::Capture(ClientRectOnScreen(MainWindow()));
        for (int y = 2; y < shot.Height() - 2; y += 13) {
            for (int x = 2; x < shot.Width() - 2; x += 13) {
                if (x >= 340 && x < 540 && y >= 20 && y < 296) continue;  // the buttons
                const Rgb p = shot.At(x, y);
                if (!IsNear(p, kClientBackground, 8))
                    return testing::AssertionFailure() << "at " << x << "," << y << " of " << shot.Width() << " x "
                                                       << shot.Height() << ": " << p.red << "," << p.green << ","
                                                       << p.blue;
            }
        }
        return testing::AssertionSuccess();
    }

    bool WaitForBackgroundEverywhere() {
        return WaitUntil([&] { return static_cast<bool>(ShowsBackgroundEverywhere()); }, Milliseconds(4000));
    }

    // The box the failed picture gives, dismissed with OK.
    void DismissTheBox() {
        HWND box = WaitForMessageBox();
        ASSERT_NE(box, nullptr) << "no error box";
        EXPECT_EQ(ReadMessageBox(box).text.rfind(L"JPEG error #", 0), 0u) << ToUtf8(ReadMessageBox(box).text);
        ASSERT_TRUE(PressOk(box));
    }

    void Maximise(bool restore) {
        const RECT outer = WindowRect(MainWindow());
        switch (GetParam().path) {
        case MaximisePath::FrameButton: Click({outer.right - 48 + 10, outer.top + 14}); break;
        case MaximisePath::SystemMenu: {
            ASSERT_TRUE(WaitUntil([&] { return !IsShown(FindTopLevel(Launcher().Id(), L"SetupLauncherPopupMenu")); }));
            Click({outer.left + 200, outer.top + 15}, MouseButton::Right);
            ASSERT_TRUE(WaitUntil([&] { return IsShown(FindTopLevel(Launcher().Id(), L"SetupLauncherPopupMenu")); }))
                << "no system menu";
            PressKey(restore ? 'R' : 'X');
            break;
        }
        case MaximisePath::SystemCommand:
            PostMessageW(MainWindow(), WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
            break;
        }
    }
};

TEST_P(FailedPictureTest, ClientAreaShowsTheFramesBackgroundAtEverySize) {
    const FailedPictureCase& c = GetParam();
    if (c.when == FailedWhen::FirstShowing) {
        WriteWall(FailedBytes());
        ASSERT_NO_FATAL_FAILURE(Start());
    } else {
        WriteWall(SolidJpeg(64, 48, kWallColor));
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
        ASSERT_TRUE(WaitForWallColor()) << "the first picture never showed";
        WriteWall(FailedBytes());
        Click(ButtonCenter(2));
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return IsShown(dialog = FindTopLevel(Launcher().Id(), L"TForm2")); }));
        Click(CenterOf(WindowRect(FindChild(dialog, L"TbsSkinButton", L"取消"))));
    }
    ASSERT_NO_FATAL_FAILURE(DismissTheBox());
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); }));
    EXPECT_TRUE(WaitForBackgroundEverywhere()) << "after the box: " << ShowsBackgroundEverywhere();

    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    const RECT normal = WindowRect(MainWindow());
    ASSERT_NO_FATAL_FAILURE(Maximise(false));
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) == Width(workArea); })) << "not maximised";
    EXPECT_FALSE(IsMaximized(MainWindow())) << "the platform's maximized state beside the frame's";
    EXPECT_TRUE(WaitForBackgroundEverywhere()) << "maximised: " << ShowsBackgroundEverywhere();

    ASSERT_NO_FATAL_FAILURE(Maximise(true));
    ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) == Width(normal); })) << "not restored";
    EXPECT_TRUE(WaitForBackgroundEverywhere()) << "restored: " << ShowsBackgroundEverywhere();
    EXPECT_EQ(MessageBoxNow(), nullptr) << "the error came up again";
    // The keyboard is still on the window.
    ASSERT_TRUE(WaitForFocus(c.when == FailedWhen::FirstShowing ? kInstallButton : 2));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, FailedPictureTest,
    testing::Values(
        FailedPictureCase{"EmptyAtFirstShowingFrameButton", FailedWall::Empty, FailedWhen::FirstShowing,
                          MaximisePath::FrameButton},
        FailedPictureCase{"DamagedAtFirstShowingSystemMenu", FailedWall::DamagedAfterHeader, FailedWhen::FirstShowing,
                          MaximisePath::SystemMenu},
        FailedPictureCase{"EmptyAtFirstShowingSystemCommand", FailedWall::Empty, FailedWhen::FirstShowing,
                          MaximisePath::SystemCommand},
        FailedPictureCase{"EmptyAfterDialogSystemCommand", FailedWall::Empty, FailedWhen::AfterDialog,
                          MaximisePath::SystemCommand},
        FailedPictureCase{"DamagedAfterDialogFrameButton", FailedWall::DamagedAfterHeader, FailedWhen::AfterDialog,
                          MaximisePath::FrameButton}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
