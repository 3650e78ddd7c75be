// The main window as the program builds it from its embedded description, on the headless host: layout,
// first showing, focus, the background picture at every showing, the buttons' actions, scaling, and the end.
#include "AppTestProgram.h"

#include "app/Project1.h"
#include "core/Text.h"
#include "gfx/Bmp.h"
#include "skin/SkinData.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using apptest::kFolder;
using apptest::kWall;
using apptest::TestProgram;
using ButtonField = ui::TbsSkinButton* app::TForm1::*;

// One row per main-window button. The member pointer lets every test reach the same button on
// whichever TForm1 it builds. top is the designed y at text height 12, which Scaled later
// multiplies. tabOrder also serves as the button's index in FocusOrder().
struct ButtonRow {
    const char* name;
    ButtonField field;
    const wchar_t* caption;
    int top;
    int tabOrder;
};

// Listed in tab order, with tops 48 pixels apart starting at 24. EachButtonRunsItsAction pairs its
// actions with these rows by position. Its static_assert checks only the count, so reordering rows
// here means reordering the actions there too.
const ButtonRow kButtons[] = {
    {"bsSkinButton1", &app::TForm1::bsSkinButton1, L"安装数据库", 24, 0},
    {"bsSkinButton2", &app::TForm1::bsSkinButton2, L"安装数据库组件(windows98/95)", 72, 1},
    {"bsSkinButton5", &app::TForm1::bsSkinButton5, L"安装zovudeve", 120, 2},
    {"bsSkinButton6", &app::TForm1::bsSkinButton6, L"我们的网站", 168, 3},
    {"bsSkinButton7", &app::TForm1::bsSkinButton7, L"联系我们", 216, 4},
    {"bsSkinButton3", &app::TForm1::bsSkinButton3, L"离  开", 264, 5},
};

// The two picture colours differ by 180, 110 and 40 in red, green and blue. Every channel is well
// beyond Near's tolerance of 8, so JPEG rounding can never make one pass for the other.
constexpr gfx::Pixel kSea = gfx::Rgb(40, 90, 160);
constexpr gfx::Pixel kSand = gfx::Rgb(220, 200, 120);

// Background work that runs only when the test lets it: work slower than anyone waits for.
nullhost::Options HeldWork()
{
    // Default options with only holdBackgroundWork set. Loads and decodings then queue in the host
    // until the test calls FinishHeldWork.
    nullhost::Options options;
    options.holdBackgroundWork = true;
    return options;
}

// Lets held background work run, as often as drawing the window starts more (a load, then its decoding), and
// draws the window once nothing more is started.
gfx::Bitmap Settle(nullhost::NullHost& host, ui::Form& form)
{
    // Each round draws, then runs whatever is held; FinishHeldWork returns how many jobs it ran.
    // Suppose the showing held a load. Round 0 runs the load (1), round 1 runs the decoding that
    // followed (1), and round 2 finds nothing (0) and breaks. The cap of four rounds keeps a chain
    // that keeps starting work from looping forever.
    for (int round = 0; round < 4; ++round) {
        host.RenderForm(form);
        if (host.FinishHeldWork() == 0) {
            break;
        }
    }
    // One more drawing after the loop, so the returned bitmap shows the results of all the work
    // finished above.
    return host.RenderForm(form);
}

// Compares channel by channel with a tolerance of 8, which absorbs JPEG rounding. For example,
// (40,90,160) against (45,85,166) is near, but against (50,90,160) it is not.
bool Near(gfx::Pixel a, gfx::Pixel b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(gfx::RedOf(a), gfx::RedOf(b)) && close(gfx::GreenOf(a), gfx::GreenOf(b)) &&
           close(gfx::BlueOf(a), gfx::BlueOf(b));
}

// Only constructs the program, without Start. The form read from the description already holds its
// components and a loaded skin. The line, byte, object, element and component counts pin the
// embedded description, so changing the stored skin means changing these numbers.
TEST(MainWindow, ReadsItsComponentsWithTheSkinLoaded)
{
    TestProgram program;
    app::TForm1& main = program.Main();
    EXPECT_EQ(main.Name(), L"Form1");
    EXPECT_EQ(main.Caption(), L"软件安装");
    ASSERT_NE(main.Image1, nullptr);
    ASSERT_NE(main.bsSkinData1, nullptr);
    EXPECT_TRUE(main.bsSkinData1->Loaded()) << "the stored skin is built into the description";
    ASSERT_NE(main.bsStoredSkin1, nullptr);
    EXPECT_EQ(main.bsStoredSkin1->FileName(), L"SKIN.INI");
    EXPECT_EQ(main.bsStoredSkin1->IniStrings().size(), 1327u);
    EXPECT_EQ(main.bsStoredSkin1->IniStrings()[1], "ver=1") << "line by line as stored";
    EXPECT_EQ(main.bsStoredSkin1->Pictures().size(), 224269u);
    EXPECT_EQ(main.bsSkinData1->Skin().Objects().size(), 12u);
    EXPECT_EQ(main.bsSkinData1->Skin().Elements().size(), 50u);
    EXPECT_EQ(main.Components().size(), 10u);
    // Nothing shows the window before Start; the other tests call Start to bring it up.
    EXPECT_FALSE(main.Showing()) << "created hidden";
    EXPECT_EQ(program.App().MainForm(), &main);
}

// The pictures travel as raw bytes (hex would double them and cost a decode at every start) and are decoded
// when drawn: the main window never needs the menu, hint or grid pictures (six of the eleven).
TEST(MainWindow, CarriesItsSkinRawAndDecodesOnlyThePicturesItDraws)
{
    // The stored pictures come to 224269 bytes, yet the whole description must stay under 100000.
    // The data therefore cannot sit there as plain bytes or as text.
    const std::string_view description = app::Unit1Description();
    EXPECT_NE(description.find("Pictures.Data = {@z224273,"), std::string_view::npos) << "packed";
    EXPECT_LT(description.size(), 100000u) << "the pictures are neither hex text nor unpacked";
    TestProgram program;
    const skin::SkinData& skin = program.Main().bsSkinData1->Skin();
    program.Host().AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
    program.Start();
    const gfx::Bitmap client = program.Host().RenderForm(program.Main());
    ASSERT_FALSE(client.Empty());
    // Checked after a single drawing of the shown window. Bounds rather than an exact count,
    // because only the pictures the frame and buttons need are decoded.
    EXPECT_GE(skin.DecodedPictureCount(), 2) << "the frame and the buttons' picture are in use";
    EXPECT_LE(skin.DecodedPictureCount(), 5) << "frame, inactive frame, mask, caption buttons, controls at most";
}

TEST(MainWindow, ButtonsHaveTheirPlacesCaptionsAndTabOrder)
{
    TestProgram program;
    program.Start();
    app::TForm1& main = program.Main();
    // FocusOrder holds exactly the six buttons, so Image1 takes no place in it.
    const std::vector<ui::Control*> order = main.FocusOrder();
    ASSERT_EQ(order.size(), std::size(kButtons));
    for (const ButtonRow& row : kButtons) {
        ui::TbsSkinButton* button = main.*row.field;
        ASSERT_NE(button, nullptr) << row.name;
        // Every button shares x 346, width 185 and height 26; only the top differs, by row.
        EXPECT_EQ(button->Bounds(), gfx::Rect::FromSize(346, row.top, 185, 26)) << row.name;
        EXPECT_EQ(button->Caption(), row.caption) << row.name;
        EXPECT_EQ(button->TabOrder(), row.tabOrder) << row.name;
        EXPECT_EQ(order[static_cast<size_t>(row.tabOrder)], button) << row.name;
        EXPECT_NE(button->Element(), nullptr) << row.name << " finds the resizebutton element";
        // The peer is the host's window for the button. Matching bounds and visibility show that
        // the layout reached the host, not just the control.
        const nullhost::NullPeer* peer = nullhost::NullHost::PeerOf(*button);
        ASSERT_NE(peer, nullptr) << row.name;
        EXPECT_EQ(peer->Bounds(), button->Bounds()) << row.name;
        EXPECT_TRUE(peer->Visible()) << row.name;
    }
    EXPECT_EQ(main.Image1->Bounds(), gfx::Rect::FromSize(0, 0, 557, 421));
    // Image1 must keep the designed client size. The picture is decoded for that size before the
    // first showing, so resizing Image1 in the description without changing
    // Form1DesignedClientSize would decode for the wrong size.
    EXPECT_EQ((gfx::Size{main.Image1->Bounds().Width(), main.Image1->Bounds().Height()}),
              app::Form1DesignedClientSize())
        << "the size the picture is decoded for ahead of the first showing";
}

TEST(MainWindow, FirstShowingCentresOnTheVirtualScreenAndFocusesTheFirstButton)
{
    struct Case {
        const char* name;
        gfx::Size screen;
        gfx::Point at;
    };
    // The window is 567 by 455 and each offset is half the spare room, truncated. For 1024 by 768
    // that is 457/2 = 228 and 313/2 = 156. For two monitors the whole 2048 width counts: 1481/2 =
    // 740. A screen smaller than the window gives 0, 0 rather than negative offsets.
    const Case cases[] = {
        {"1024 x 768", {1024, 768}, {228, 156}},
        {"800 x 600", {800, 600}, {116, 72}},
        {"two monitors", {2048, 768}, {740, 156}},
        {"smaller than the window", {500, 400}, {0, 0}},
    };
    for (const Case& c : cases) {
        nullhost::Options options;
        options.virtualScreen = c.screen;
        TestProgram program(options);
        program.Start();
        app::TForm1& main = program.Main();
        // The client area stays 557 by 421 on every screen; the frame adds 10 to the width and 34
        // to the height.
        EXPECT_EQ(main.ClientAreaSize(), (gfx::Size{557, 421})) << c.name;
        EXPECT_EQ(main.Bounds(), gfx::Rect::FromSize(c.at.x, c.at.y, 567, 455)) << c.name;
        const nullhost::NullPeer* peer = nullhost::NullHost::PeerOf(main);
        ASSERT_NE(peer, nullptr) << c.name;
        EXPECT_EQ(peer->Bounds(), main.Bounds()) << c.name;
        EXPECT_TRUE(peer->Visible()) << c.name;
        EXPECT_EQ(program.Host().ActiveForm(), &main) << c.name;
        // The first showing focuses the first button in tab order, and a focused button takes the
        // Hot look.
        EXPECT_EQ(program.Host().FocusedControl(), main.bsSkinButton1) << c.name;
        EXPECT_EQ(main.bsSkinButton1->Look(), ui::ButtonLook::Hot) << c.name;
    }
}

TEST(MainWindow, LaterShowingsKeepTheWindowWhereItWas)
{
    TestProgram program;
    program.Start();
    app::TForm1& main = program.Main();
    // Moves the window away from the centre. If the later Hide and Show centred it again, the top
    // left would no longer be 10, 20.
    main.SetBounds(gfx::Rect::FromSize(10, 20, 567, 455));
    main.Hide();
    main.Show();
    EXPECT_EQ(main.Bounds().TopLeft(), (gfx::Point{10, 20}));
}

TEST(MainWindow, ReloadsTheBackgroundAtEveryShowingOnly)
{
    TestProgram program;
    nullhost::NullHost& host = program.Host();
    host.AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
    program.Start();
    app::TForm1& main = program.Main();
    // Start shows the window once, which reads the background file once.
    EXPECT_EQ(host.ReadCount(kWall), 1);
    ASSERT_NE(main.Image1->Picture(), nullptr);
    EXPECT_EQ(main.Image1->Picture()->GetSize(), (gfx::Size{64, 48}));

    // AddFile replaces the content under the same path, so the next read returns a 32 by 16
    // picture.
    host.AddFile(kWall, apptest::EncodeJpeg(32, 16, kSand));
    main.Show(); // already shown: nothing happens
    EXPECT_EQ(host.ReadCount(kWall), 1);
    EXPECT_EQ(main.Image1->Picture()->GetSize(), (gfx::Size{64, 48}));

    main.Hide();
    main.Show();
    // Only a showing that follows a Hide reads the file again, and the new picture replaces the
    // old one.
    EXPECT_EQ(host.ReadCount(kWall), 2);
    EXPECT_EQ(main.Image1->Picture()->GetSize(), (gfx::Size{32, 16}));
    EXPECT_TRUE(host.ErrorBoxes().empty());

    // Stretched over the whole client area, beneath the buttons.
    const gfx::Bitmap frame = host.RenderForm(main);
    apptest::DumpIfAsked(frame, "main_window");
    ASSERT_EQ(frame.Width(), 557);
    ASSERT_EQ(frame.Height(), 421);
    // Two corners and two points clear of the buttons, which start at x 346. All of them must be
    // sand, proving the 32 by 16 picture covers all 557 by 421 pixels.
    for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{556, 420}, gfx::Point{100, 300}, gfx::Point{340, 10}}) {
        EXPECT_TRUE(Near(frame.At(p.x, p.y), kSand)) << "at " << p.x << "," << p.y << ": " << std::hex
                                                       << frame.At(p.x, p.y);
    }
    // The centre of the first button: its left plus half of 185, and its top plus 13, which is
    // half its height.
    EXPECT_FALSE(Near(frame.At(346 + 92, 24 + 13), kSand)) << "a button lies over the picture";
}

// No file is added, so the read at Start fails. Yet the window still shows, with no picture and
// the first button focused.
TEST(MainWindow, MissingBackgroundIsReportedBeforeTheWindowComesUp)
{
    TestProgram program;
    nullhost::NullHost& host = program.Host();
    program.Start();
    ASSERT_EQ(host.ErrorBoxes().size(), 1u);
    EXPECT_EQ(host.ErrorBoxes()[0].title, L"Setup");
    EXPECT_EQ(host.ErrorBoxes()[0].text, L"Cannot open file C:\\Setup\\wall.jpg.");
    // IndexOfEvent returns npos when the event never happened; both are asserted present before
    // their order is compared.
    const size_t box = host.IndexOfEvent(L"error Cannot open file C:\\Setup\\wall.jpg.");
    const size_t shown = host.IndexOfEvent(L"show Form1");
    ASSERT_NE(box, std::wstring::npos);
    ASSERT_NE(shown, std::wstring::npos);
    EXPECT_LT(box, shown);
    EXPECT_TRUE(program.Main().Showing());
    EXPECT_EQ(program.Main().Image1->Picture(), nullptr);
    EXPECT_EQ(host.FocusedControl(), program.Main().bsSkinButton1);
}

// The file is read successfully at Start, then removed before the next showing.
TEST(MainWindow, BackgroundDeletedWhileRunningKeepsThePreviousPicture)
{
    TestProgram program;
    nullhost::NullHost& host = program.Host();
    host.AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
    program.Start();
    host.RemoveFile(kWall);
    program.Main().Hide();
    program.Main().Show();
    ASSERT_EQ(host.ErrorBoxes().size(), 1u);
    EXPECT_EQ(host.ErrorBoxes()[0].text, L"Cannot open file C:\\Setup\\wall.jpg.");
    // A failed read leaves the picture from the previous showing in place rather than clearing it.
    ASSERT_NE(program.Main().Image1->Picture(), nullptr);
    EXPECT_EQ(program.Main().Image1->Picture()->GetSize(), (gfx::Size{64, 48}));
    EXPECT_TRUE(program.Main().Showing());
}

// A file that is no JPEG fails at the showing; an empty one loads and fails once, at its first drawing.
TEST(MainWindow, BadBackgroundFilesAreReportedOnce)
{
    enum class When { AtShowing, AtFirstDrawing };
    gfx::Bitmap bitmap(4, 4, kSea);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        When when;
    };
    // The bitmap bytes and the cut header are refused while loading, at the showing. The empty
    // file loads without complaint and only fails when it is decoded for drawing.
    const Case cases[] = {
        {"a bitmap under the name wall.jpg", gfx::EncodeBmp32(bitmap.View()), When::AtShowing},
        {"an empty file", {}, When::AtFirstDrawing},
        {"a header cut short", {0xFF, 0xD8, 0xFF}, When::AtShowing},
    };
    for (const Case& c : cases) {
        TestProgram program;
        nullhost::NullHost& host = program.Host();
        host.AddFile(kWall, c.bytes);
        program.Start();
        // The box count before any drawing tells the two timings apart.
        EXPECT_EQ(host.ErrorBoxes().size(), c.when == When::AtShowing ? 1u : 0u) << c.name;
        host.RenderForm(program.Main());
        // A second drawing must not repeat the box; the count is still checked as exactly 1
        // afterwards.
        host.RenderForm(program.Main());
        ASSERT_EQ(host.ErrorBoxes().size(), 1u) << c.name;
        const std::wstring& text = host.ErrorBoxes()[0].text;
        // rfind with position 0 matches only at the start, so this is a prefix check on the
        // message.
        EXPECT_EQ(text.rfind(L"JPEG error #", 0), 0u) << c.name << ": " << core::WideToUtf8(text);
        EXPECT_EQ(text.back(), L'.') << c.name;
        EXPECT_EQ(host.ErrorBoxes()[0].title, L"Setup") << c.name;
        EXPECT_TRUE(program.Main().Showing()) << c.name;
    }
}

// Reading and decoding that take longer than the window waits for them: the window comes up and answers with
// the form's background where the picture goes, and the picture (or its one box) follows when the work ends.
TEST(MainWindow, SlowPicturesNeverHoldTheWindowBack)
{
    // On the picture and clear of the buttons, which begin at x 346. The probe shows either the
    // picture's colour or the form's background.
    const gfx::Point probe{100, 300};
    enum class Step { Show, ShowAgainWithNewFile, Enlarge };
    struct Case {
        const char* name;
        std::vector<uint8_t> first;           // wall.jpg at the first showing, finished before the step
        Step step;
        std::optional<std::vector<uint8_t>> then; // wall.jpg for the step, when it changes
        std::optional<gfx::Pixel> shownAfter;     // the picture's colour once all work ended; none: background
        const char* box;                          // the start of the one box's text, or none
    };
    gfx::Bitmap bitmap(4, 4, kSea);
    const Case cases[] = {
        {"a picture read at the first showing", {}, Step::Show, apptest::EncodeJpeg(64, 48, kSea), kSea, nullptr},
        {"a file that is no JPEG", {}, Step::Show, gfx::EncodeBmp32(bitmap.View()), std::nullopt, "JPEG error #"},
        {"an empty file", {}, Step::Show, std::vector<uint8_t>{}, std::nullopt, "JPEG error #"},
        {"a new picture at a later showing", apptest::EncodeJpeg(64, 48, kSea), Step::ShowAgainWithNewFile,
         apptest::EncodeJpeg(32, 16, kSand), kSand, nullptr},
        {"a refused picture at a later showing", apptest::EncodeJpeg(64, 48, kSea), Step::ShowAgainWithNewFile,
         std::vector<uint8_t>{0xFF, 0xD8, 0xFF}, kSea, "JPEG error #"},
        {"a larger window", apptest::EncodeJpeg(64, 48, kSea), Step::Enlarge, std::nullopt, kSea, nullptr},
    };
    // The form's own background, where no picture lies.
    gfx::Pixel background;
    {
        // Measures the form's own colour while the load is still held. It must be neither sea nor
        // black, so that later probes can tell "no picture yet" from "picture drawn".
        TestProgram program(HeldWork());
        program.Host().AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
        program.Start();
        background = program.Host().RenderForm(program.Main()).At(probe.x, probe.y);
        ASSERT_FALSE(Near(background, kSea));
        // Masks off the top byte so only the colour bits are compared with zero.
        ASSERT_NE(background & 0xFFFFFF, 0u) << "black";
    }
    for (const Case& c : cases) {
        TestProgram program(HeldWork());
        nullhost::NullHost& host = program.Host();
        app::TForm1& main = program.Main();
        // Every case except Show first brings up a settled sea picture, so the step starts from a
        // window that already has one.
        if (c.step != Step::Show) {
            host.AddFile(kWall, c.first);
            program.Start();
            ASSERT_TRUE(Near(Settle(host, main).At(probe.x, probe.y), kSea)) << c.name;
        }
        // Replaces the file before the step, so the step's load reads the new bytes.
        if (c.then) {
            host.AddFile(kWall, *c.then);
        }
        switch (c.step) {
        case Step::Show: program.Start(); break;
        case Step::ShowAgainWithNewFile:
            main.Hide();
            main.Show();
            break;
        case Step::Enlarge: main.SetBounds(gfx::Rect::FromSize(0, 0, 900, 700)); break;
        }
        EXPECT_TRUE(main.Showing()) << c.name;
        // A showing holds exactly one load. Enlarging starts nothing at this point; its work only
        // begins when the window is drawn.
        ASSERT_EQ(host.HeldWork(), c.step == Step::Enlarge ? 0u : 1u) << c.name;
        const gfx::Bitmap meanwhile = host.RenderForm(main);
        // While work is held, a later showing still draws the previous sea picture. A first
        // showing or an enlarged window draws the form's background.
        const gfx::Pixel before = c.step == Step::ShowAgainWithNewFile ? kSea : background;
        EXPECT_TRUE(Near(meanwhile.At(probe.x, probe.y), before))
            << c.name << ": while the work runs, " << std::hex << meanwhile.At(probe.x, probe.y);
        EXPECT_TRUE(host.ErrorBoxes().empty()) << c.name;
        // Still one held job after drawing. For Enlarge that job is the decoding the drawing
        // started; for the other steps the held load is untouched.
        ASSERT_EQ(host.HeldWork(), 1u) << c.name << ": the drawing waits for the work, never does it itself";

        // Records the repaint count, so a repaint caused by the finished work can be detected.
        const int invalidations = nullhost::NullHost::PeerOf(main)->Invalidations();
        host.FinishHeldWork();
        const gfx::Bitmap after = Settle(host, main);
        // The || stops at c.box == nullptr, so c.then is dereferenced only for the cases with a
        // box, all of which set it. Only a picture that arrived, including an empty file that
        // loads, is expected to trigger a repaint.
        if (c.box == nullptr || c.then->empty()) { // a new picture came in (an empty file loads)
            EXPECT_GT(nullhost::NullHost::PeerOf(main)->Invalidations(), invalidations)
                << c.name << ": the window repaints once the work ended";
        }
        // Cases without shownAfter expect the form's background once everything has ended.
        const gfx::Pixel expected = c.shownAfter.value_or(background);
        EXPECT_TRUE(Near(after.At(probe.x, probe.y), expected)) << c.name << ": " << std::hex << after.At(probe.x, probe.y);
        if (c.step == Step::Enlarge) {
            // A point near the far corner of the enlarged window must be sea too, so the picture
            // was decoded again for the new size.
            EXPECT_TRUE(Near(after.At(880, 680), kSea)) << c.name << ": stretched over the new size";
        }
        if (c.box) {
            ASSERT_EQ(host.ErrorBoxes().size(), 1u) << c.name;
            // The expected prefix is UTF-8 and is converted to wide before the prefix check.
            EXPECT_EQ(host.ErrorBoxes()[0].text.rfind(core::Utf8ToWide(c.box), 0), 0u) << c.name;
        } else {
            EXPECT_TRUE(host.ErrorBoxes().empty()) << c.name;
        }
    }
}

// The window goes (the program ends) while its picture is still read: the work ends later without a trace.
TEST(MainWindow, WorkEndingAfterTheWindowIsGoneIsDropped)
{
    TestProgram program(HeldWork());
    nullhost::NullHost& host = program.Host();
    // The cut header would produce a box if its load ever reached the window.
    host.AddFile(kWall, std::vector<uint8_t>{0xFF, 0xD8, 0xFF});
    program.Start();
    program.EndMainWindow();
    // The held load still runs (one job) after the window ends, but it shows no box.
    EXPECT_EQ(host.FinishHeldWork(), 1u);
    EXPECT_TRUE(host.ErrorBoxes().empty()) << "no box for a window that is gone";
}

// The picture decodes as soon as it is in, beside the showing, not at the first painting: the painting finds that
// decoding under way and starts no other. Painted at another size (the window enlarged meanwhile), the window
// stops it and decodes again for its own size once it has ended. Only a painting that would wait for a decoding
// says so beforehand (the window's buttons then paint first), and each decoding is waited for once.
TEST(MainWindow, ThePictureDecodesAsSoonAsItIsIn)
{
    const struct {
        const char* name;
        bool enlarge; // between the load's end and the first painting
    } cases[] = {{"painted at the size it decodes for", false}, {"painted larger", true}};
    for (const auto& c : cases) {
        TestProgram program(HeldWork());
        nullhost::NullHost& host = program.Host();
        app::TForm1& main = program.Main();
        host.AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
        program.Start();
        // Right after Start only the load exists; with no decoding yet, a painting would not wait.
        EXPECT_FALSE(main.PaintWaits()) << c.name << ": the showing has waited for the load already";
        // Finishing the load starts the decoding at once, before anything is drawn.
        ASSERT_EQ(host.FinishHeldWork(), 1u) << c.name << ": the load";
        ASSERT_EQ(host.HeldWork(), 1u) << c.name << ": no decoding started before the painting";
        EXPECT_TRUE(main.PaintWaits()) << c.name << ": the painting will wait for the decoding";
        if (c.enlarge) {
            main.SetBounds(gfx::Rect::FromSize(0, 0, 900, 700));
        }
        // One held job in both cases. At the same size the painting reuses the running decoding;
        // at a larger size it replaces that decoding instead of adding another.
        host.RenderForm(main);
        EXPECT_EQ(host.HeldWork(), 1u) << c.name << ": the painting started another decoding";
        // PaintWaits turns false once one painting has waited for the current decoding.
        EXPECT_FALSE(main.PaintWaits()) << c.name << ": a painting has waited for this decoding";
        const gfx::Bitmap shown = Settle(host, main);
        EXPECT_FALSE(main.PaintWaits()) << c.name;
        EXPECT_TRUE(Near(shown.At(100, 300), kSea)) << c.name;
        // The corner is taken from the bitmap's own size, so the same check fits both the designed
        // size and the enlarged one.
        EXPECT_TRUE(Near(shown.At(shown.Width() - 10, shown.Height() - 10), kSea))
            << c.name << ": stretched over the whole client area";
        EXPECT_TRUE(host.ErrorBoxes().empty()) << c.name;
    }
}

// A showing that comes while an earlier one's picture is still read: only the latest file counts.
TEST(MainWindow, OnlyTheLatestShowingsPictureIsTaken)
{
    TestProgram program(HeldWork());
    nullhost::NullHost& host = program.Host();
    app::TForm1& main = program.Main();
    host.AddFile(kWall, apptest::EncodeJpeg(64, 48, kSea));
    program.Start();
    // Hidden and shown again while the first load is still held, so two loads are pending.
    main.Hide();
    host.AddFile(kWall, apptest::EncodeJpeg(32, 16, kSand));
    main.Show();
    // Both loads run, but only the later one's 32 by 16 sand picture is kept.
    EXPECT_EQ(host.FinishHeldWork(), 2u);
    const gfx::Bitmap shown = Settle(host, main);
    ASSERT_NE(main.Image1->Picture(), nullptr);
    EXPECT_EQ(main.Image1->Picture()->GetSize(), (gfx::Size{32, 16}));
    EXPECT_TRUE(Near(shown.At(100, 300), kSand));
    EXPECT_TRUE(host.ErrorBoxes().empty());
}

// What a button press leads to, as seen from the host: a shell open, a dialog, a posted quit, or
// none of these.
enum class Action { StartInstaller, OpenDialog, Nothing, EndProgram };

TEST(MainWindow, EachButtonRunsItsAction)
{
    // Paired with kButtons by index. Button1 starts the installer, Button2 and Button5 open the
    // dialog, Button6 does nothing, and Button7 and Button3 end the program.
    const Action actions[] = {Action::StartInstaller, Action::OpenDialog, Action::OpenDialog,
                              Action::Nothing,        Action::EndProgram, Action::EndProgram};
    static_assert(std::size(actions) == std::size(kButtons));
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        TestProgram program;
        nullhost::NullHost& host = program.Host();
        host.AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
        program.Start();
        bool dialogSeen = false;
        // The queued task runs only inside the dialog's message loop. There it records that Form2
        // is showing and closes it with its bsSkinButton2. Buttons that open no dialog leave the
        // task pending, which the Pending check counts.
        host.Queue([&] {
            dialogSeen = app::Form2 != nullptr && app::Form2->Showing();
            host.Click(*app::Form2->bsSkinButton2);
        });
        program.Press(*(program.Main().*row.field));

        const Action action = actions[i];
        // Only the installer action opens anything: InstDB.exe in the data folder under kFolder.
        const std::vector<std::wstring> shellOpens =
            action == Action::StartInstaller ? std::vector<std::wstring>{kFolder + L"data\\InstDB.exe"}
                                             : std::vector<std::wstring>{};
        EXPECT_EQ(host.ShellOpens(), shellOpens) << row.name;
        EXPECT_EQ(dialogSeen, action == Action::OpenDialog) << row.name;
        EXPECT_EQ(host.Pending(), action == Action::OpenDialog ? 0u : 1u) << row.name;
        EXPECT_EQ(program.App().Terminated(), action == Action::EndProgram) << row.name;
        EXPECT_EQ(host.QuitPosted(), action == Action::EndProgram) << row.name;
        // After a dialog the background is read a second time, i.e. the main window goes through
        // another showing.
        EXPECT_EQ(host.ReadCount(kWall), action == Action::OpenDialog ? 2 : 1) << row.name;
        // Ending the program only sets Terminated and posts a quit; the window stays shown.
        EXPECT_TRUE(program.Main().Showing()) << row.name << ": closing does not hide the main window";
        EXPECT_TRUE(host.ErrorBoxes().empty()) << row.name;
        // Focus stays on the pressed button whatever the action did.
        EXPECT_EQ(host.FocusedControl(), program.Main().*row.field) << row.name;
    }
}

// Every key-down of Enter clicks, so holding it starts one installer per repeat; Space clicks on release.
TEST(MainWindow, TheInstallerStartsAgainAtEveryClickByKeyboard)
{
    TestProgram program;
    nullhost::NullHost& host = program.Host();
    // Start focuses bsSkinButton1, so the keys below go to the installer button.
    program.Start();
    ui::KeyEvent enter;
    enter.key = ui::Key::Enter;
    host.SendKey(enter);
    enter.repeat = true;
    host.SendKey(enter);
    host.SendKey(enter);
    enter.type = ui::KeyEvent::Type::Up;
    host.SendKey(enter);
    // The first key-down and the two repeats each click; the Enter key-up adds nothing, giving 3.
    EXPECT_EQ(host.ShellOpens().size(), 3u);
    ui::KeyEvent space;
    space.key = ui::Key::Space;
    host.SendKey(space);
    EXPECT_EQ(host.ShellOpens().size(), 3u) << "Space clicks on release";
    // Space down only presses the button; the click comes with the key-up that follows.
    EXPECT_EQ(program.Main().bsSkinButton1->Look(), ui::ButtonLook::Pressed);
    space.type = ui::KeyEvent::Type::Up;
    host.SendKey(space);
    EXPECT_EQ(host.ShellOpens().size(), 4u);
    for (const std::wstring& file : host.ShellOpens()) {
        EXPECT_EQ(file, L"C:\\Setup\\data\\InstDB.exe");
    }
    EXPECT_TRUE(program.Main().Showing());
}

// Through the real program entry: the quit message ends the loop and the program returns 0.
TEST(MainWindow, LeaveContactAndCloseRequestsEndTheProgram)
{
    enum class Way { Leave, Contact, CloseRequest };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"离  开", Way::Leave}, {"联系我们", Way::Contact}, {"close request", Way::CloseRequest}};
    for (const Case& c : cases) {
        // A bare host driven through RunProgram, not TestProgram. The queued task runs once the
        // program's loop pumps, by which time Form1 is showing.
        nullhost::NullHost host;
        host.AddFile(kWall, apptest::EncodeJpeg(8, 8, kSea));
        bool wasShowing = false;
        host.Queue([&] {
            wasShowing = app::Form1->Showing();
            switch (c.way) {
            case Way::Leave: host.Click(*app::Form1->bsSkinButton3); break;
            case Way::Contact: host.Click(*app::Form1->bsSkinButton7); break;
            case Way::CloseRequest: host.RequestClose(*app::Form1); break;
            }
        });
        // RunProgram returns 0 for each of the three ways of ending.
        EXPECT_EQ(app::RunProgram(host, ui::ShowCommand::Normal), 0) << c.name;
        EXPECT_TRUE(wasShowing) << c.name;
        // Zero means the loop never ran out of messages; it stopped on the quit message.
        EXPECT_EQ(host.TimesRanDry(), 0) << c.name << ": the loop ended on the quit message";
        // RunProgram clears the global app::Form1 before it returns.
        EXPECT_EQ(app::Form1, nullptr) << c.name;
        EXPECT_TRUE(host.ErrorBoxes().empty()) << c.name;
        EXPECT_EQ(host.LivePeers(), 0) << c.name << ": every window destroyed";
        const size_t quit = host.IndexOfEvent(L"quit posted");
        ASSERT_NE(quit, std::wstring::npos) << c.name;
        // The search starts from the quit event, so Form1 must be destroyed after the quit was
        // posted.
        EXPECT_NE(host.IndexOfEvent(L"destroy Form1", quit), std::wstring::npos) << c.name;
    }
}

// Rounds halves up, because integer division truncates; this only holds for values of 0 or more.
// For example, 557 at text height 18 gives (10026 + 6) / 12 = 836, and 421 gives (7578 + 6) / 12 =
// 632.
int Scaled(int value, int textHeight) { return (value * textHeight + 6) / 12; } // halves up; all values >= 0

TEST(MainWindow, ScalesToTheTextHeightOnlyAtAnotherDensity)
{
    struct Case {
        const char* name;
        int pixelsPerInch;
        int textHeight;
        int scaleTo; // the text height the layout follows
    };
    // scaleTo differs from textHeight only at 96 dpi: text height 13 there keeps the layout at 12.
    // At 120 dpi a text height of 12 scales by 12/12, which leaves every value unchanged.
    const Case cases[] = {
        {"144 dpi, text height 18", 144, 18, 18},
        {"120 dpi, text height 15", 120, 15, 15},
        {"120 dpi, text height still 12", 120, 12, 12},
        {"96 dpi, text height 13", 96, 13, 12},
    };
    for (const Case& c : cases) {
        nullhost::Options options;
        options.pixelsPerInch = c.pixelsPerInch;
        options.textHeight = c.textHeight;
        TestProgram program(options);
        program.Start();
        app::TForm1& main = program.Main();
        const int t = c.scaleTo;
        // The client area and Image1 follow the same scaled size, so the picture still covers the
        // whole client area.
        EXPECT_EQ(main.ClientAreaSize(), (gfx::Size{Scaled(557, t), Scaled(421, t)})) << c.name;
        EXPECT_EQ(main.Image1->Bounds(), gfx::Rect::FromSize(0, 0, Scaled(557, t), Scaled(421, t))) << c.name;
        for (const ButtonRow& row : kButtons) {
            // Each of x, y, width and height is scaled and rounded on its own, not derived from
            // other scaled values.
            EXPECT_EQ((main.*row.field)->Bounds(),
                      gfx::Rect::FromSize(Scaled(346, t), Scaled(row.top, t), Scaled(185, t), Scaled(26, t)))
                << c.name << ", " << row.name;
        }
    }
}

} // namespace
