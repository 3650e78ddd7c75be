// End-to-end tests of background pictures that are slow to read or to decode: the window comes up, answers and
// ends at once whatever the picture costs, and the picture follows when it is ready. Times are checked from
// outside the process, with bounds generous enough for a loaded machine.
#include "LauncherTest.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace e2e {
namespace {

// The skin's plain client colour, which the frame paints where no picture lies (yet).
constexpr Rgb kClientBackground{203, 226, 255};
// Sample points of the client area that no button covers.
constexpr POINT kSamples[] = {{60, 60}, {200, 360}, {300, 400}};
// How long a window may take to answer, and the program to end after a close request: far under the seconds a
// decoding takes, with room for a loaded machine.
constexpr Milliseconds kAnswerBound{1000};
constexpr Milliseconds kEndBound{3000};

enum class Heavy { ArithmeticCoded, HundredScans, LargestProgressive };
enum class Moment { FirstShowing, AfterDialog, AfterMaximise };

// Made once each: they take seconds. The arithmetic-coded one comes from the test script (E2E_PICTURES): the
// driver's own encoder cannot write arithmetic coding. Empty when it is not there.
const Bytes& HeavyBytes(Heavy heavy) {
    static const Bytes arithmetic = [] {
        const std::wstring folder = GetEnv(L"E2E_PICTURES");
        std::ifstream file(fs::path(folder) / L"arithmetic-8192x6144.jpg", std::ios::binary);
        return folder.empty() || !file ? Bytes{} : Bytes(std::istreambuf_iterator<char>(file), {});
    }();
    static const Bytes scans = HeavyGreyJpeg(8192, 5120);
    static const Bytes largest = DetailedJpeg(8000, 6000, kWallColor, JpegMode::Progressive);
    switch (heavy) {
    case Heavy::ArithmeticCoded: return arithmetic;
    case Heavy::HundredScans: return scans;
    case Heavy::LargestProgressive: return largest;
    }
    return largest;
}

void PrintTo(Heavy heavy, std::ostream* out) {
    *out << (heavy == Heavy::ArithmeticCoded ? "arithmetic-coded" : heavy == Heavy::HundredScans ? "100 scans" : "largest");
}

// What the picture looks like shrunk into the window: grey noise averages to mid grey.
Rgb ShownColor(Heavy heavy) {
    return heavy == Heavy::LargestProgressive ? Rgb{kWallColor.red, kWallColor.green, kWallColor.blue}
                                              : Rgb{128, 128, 128};
}

struct SlowCase {
    const char* name;
    Heavy heavy;
    Moment moment;
};

void PrintTo(const SlowCase& testCase, std::ostream* out) { *out << testCase.name; }

// Whether the window handles a message within the bound: it is not busy decoding on its own thread.
bool Answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               static_cast<UINT>(Scaled(kAnswerBound).count()), &result) != 0;
}

class SlowPictureTest : public LauncherTest96 {
protected:
    // Every sample shows `color`, or the frame's background where `orBackground` allows: never black, never
    // anything else.
    testing::AssertionResult ClientShows(Rgb color, bool orBackground) {
        const ScreenShot shot = ScreenShot::Capture(ClientRectOnScreen(MainWindow()));
        for (const POINT p : kSamples) {
            const Rgb at = shot.At(p.x, p.y);
            if (!IsNear(at, color, 40) && !(orBackground && IsNear(at, kClientBackground, 8)))
                return testing::AssertionFailure()
                       << "at " << p.x << "," << p.y << ": " << at.red << "," << at.green << "," << at.blue;
        }
        return testing::AssertionSuccess();
    }

    // A close request to the main window, as the system sends it: the program ends within the bound.
    void CloseAndExpectTheEnd() {
        PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(Launcher().WaitForExit(Scaled(kEndBound))) << "still running after the close request";
        EXPECT_EQ(Launcher().ExitCode(), std::optional<DWORD>(0));
    }

    // Skips a case whose picture the test script did not make.
    void Need(Heavy heavy) {
        if (HeavyBytes(heavy).empty()) GTEST_SKIP() << "no arithmetic-coded picture in E2E_PICTURES";
    }
};

class SlowPictureMomentTest : public SlowPictureTest, public testing::WithParamInterface<SlowCase> {};

// At the moment the picture is read or decoded afresh, the window answers and a close request ends the program
// at once, however long the decoding would still take.
TEST_P(SlowPictureMomentTest, CloseRequestEndsTheProgramAtOnce) {
    const SlowCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Need(c.heavy));
    switch (c.moment) {
    case Moment::FirstShowing: {
        WriteWall(HeavyBytes(c.heavy));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "the window never showed";
        EXPECT_LT(std::chrono::steady_clock::now() - start, Scaled(kEndBound)) << "the window came up late";
        break;
    }
    case Moment::AfterDialog: {
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
        ASSERT_TRUE(WaitForWallColor()) << "the first picture never showed";
        WriteWall(HeavyBytes(c.heavy));
        Click(ButtonCenter(2));
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return IsShown(dialog = FindTopLevel(Launcher().Id(), L"TForm2")); }));
        Click(CenterOf(WindowRect(FindChild(dialog, L"TbsSkinButton", L"取消"))));
        ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "the main window never came back";
        break;
    }
    case Moment::AfterMaximise: {
        WriteWall(HeavyBytes(c.heavy));
        ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
        RECT workArea{};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
        PostMessageW(MainWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitUntil([&] { return Width(WindowRect(MainWindow())) == Width(workArea); }))
            << "not maximised";
        break;
    }
    }
    EXPECT_TRUE(Answers(MainWindow())) << "the window does not answer";
    EXPECT_EQ(MessageBoxNow(), nullptr) << "a box for a picture within the limits";
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectTheEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Heavy, SlowPictureMomentTest,
    testing::Values(SlowCase{"ArithmeticAtFirstShowing", Heavy::ArithmeticCoded, Moment::FirstShowing},
                    SlowCase{"ArithmeticAfterDialog", Heavy::ArithmeticCoded, Moment::AfterDialog},
                    SlowCase{"ArithmeticAfterMaximise", Heavy::ArithmeticCoded, Moment::AfterMaximise},
                    SlowCase{"HundredScansAtFirstShowing", Heavy::HundredScans, Moment::FirstShowing},
                    SlowCase{"HundredScansAfterDialog", Heavy::HundredScans, Moment::AfterDialog},
                    SlowCase{"HundredScansAfterMaximise", Heavy::HundredScans, Moment::AfterMaximise},
                    SlowCase{"LargestProgressiveAtFirstShowing", Heavy::LargestProgressive, Moment::FirstShowing},
                    SlowCase{"LargestProgressiveAfterDialog", Heavy::LargestProgressive, Moment::AfterDialog},
                    SlowCase{"LargestProgressiveAfterMaximise", Heavy::LargestProgressive, Moment::AfterMaximise}),
    [](const auto& info) { return std::string(info.param.name); });

class SlowPictureShownTest : public SlowPictureTest, public testing::WithParamInterface<Heavy> {};

// Meanwhile the client area shows the frame's background (never black), then the picture, with no box, and
// the keyboard works all along.
TEST_P(SlowPictureShownTest, ShowsThePictureOnceDecoded) {
    const Heavy heavy = GetParam();
    ASSERT_NO_FATAL_FAILURE(Need(heavy));
    WriteWall(HeavyBytes(heavy));
    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown());
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(ClientShows(ShownColor(heavy), true)); },
                          Scaled(kAnswerBound)))
        << "while decoding: " << ClientShows(ShownColor(heavy), true);
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitForFocus(1)) << "the keyboard waits for the decoding";
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(ClientShows(ShownColor(heavy), false)); },
                          Scaled(Milliseconds{30000})))
        << "never shown: " << ClientShows(ShownColor(heavy), false);
    EXPECT_EQ(MessageBoxNow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectTheEnd());
}

INSTANTIATE_TEST_SUITE_P(Heavy, SlowPictureShownTest,
                         testing::Values(Heavy::ArithmeticCoded, Heavy::HundredScans, Heavy::LargestProgressive),
                         [](const auto& info) {
                             switch (info.param) {
                             case Heavy::ArithmeticCoded: return std::string("ArithmeticCoded");
                             case Heavy::HundredScans: return std::string("HundredScans");
                             case Heavy::LargestProgressive: return std::string("LargestProgressive");
                             }
                             return std::string();
                         });

// ---- A picture whose writer never ends ------------------------------------------------------------------

// wall.jpg is a FIFO that the test script holds open without ever writing (E2E_FIFO_DIR): nothing waits for the
// writer. The window comes up and works; the file has no size, so it reads as empty and gives the empty file's
// box; 离  开 ends the program.
TEST_F(SlowPictureTest, AFifoWhoseWriterNeverEndsKeepsNothingWaiting) {
    const std::wstring fifoFolder = GetEnv(L"E2E_FIFO_DIR");
    if (fifoFolder.empty()) GTEST_SKIP() << "no FIFO: E2E_FIFO_DIR is not set";
    ASSERT_NO_FATAL_FAILURE(MakeProgramFolderAround(fifoFolder));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); }, Scaled(kEndBound))) << "the window never showed";
    EXPECT_LT(std::chrono::steady_clock::now() - start, Scaled(kEndBound)) << "the window came up late";
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no box";
    EXPECT_EQ(ReadMessageBox(box).text, L"JPEG error #" + std::to_wstring(JpegCodeEmptyInput()) + L".");
    ASSERT_TRUE(PressOk(box));
    ASSERT_TRUE(WaitForFocus(kInstallButton)) << "the keyboard is not back on the window";
    EXPECT_TRUE(Answers(MainWindow()));
    EXPECT_TRUE(ClientShows(kClientBackground, true)) << "the client area is not painted";
    Click(ButtonCenter(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit(Scaled(kEndBound))) << "still running after 离  开";
    EXPECT_EQ(Launcher().ExitCode(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
