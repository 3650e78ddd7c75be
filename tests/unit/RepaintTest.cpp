// Partial repaints: drawing keeps to a view's clip rectangle; the main window, repainted for any invalid area the
// way the Win32 layer does it, writes no pixel outside that area, draws inside it exactly what a full paint draws,
// and writes no pixel twice; hover changes ask for just the control or caption button that changed.
#include "AppTestProgram.h"
#include "WriteCounter.h"

#include "gfx/Draw.h"
#include "gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apptest::kWall;
using apptest::TestProgram;
using gfx::Rect;
using painttest::kSentinel;
using painttest::WriteCounter;

// --- drawing primitives --------------------------------------------------------------------------------------

TEST(ClippedDrawing, EveryOperationWritesOnlyInsideTheClipAndThereAsWithoutIt)
{
    gfx::Bitmap source(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            source.At(x, y) = gfx::Rgb(uint8_t(x * 30), uint8_t(y * 40), 200);
        }
    }
    using Op = void (*)(gfx::BitmapView, const gfx::Bitmap&);
    struct Case {
        const char* name;
        Op draw;
    };
    const Case cases[] = {
        {"fill", [](gfx::BitmapView v, const gfx::Bitmap&) { gfx::Fill(v, {-3, -3, 30, 30}, gfx::Rgb(1, 2, 3)); }},
        {"blit", [](gfx::BitmapView v, const gfx::Bitmap& s) { gfx::Blit(v, {2, 1}, s.View(), {0, 0, 7, 5}); }},
        {"tile", [](gfx::BitmapView v, const gfx::Bitmap& s) { gfx::Tile(v, {-1, 0, 20, 16}, s.View(), {1, 1, 4, 4}); }},
        {"stretch",
         [](gfx::BitmapView v, const gfx::Bitmap& s) { gfx::StretchNearest(v, {1, 1, 19, 14}, s.View(), {0, 0, 7, 5}); }},
        {"sub-view fill",
         [](gfx::BitmapView v, const gfx::Bitmap&) { gfx::Fill(gfx::SubView(v, {4, 3, 20, 20}), {0, 0, 9, 9}, 0xFF00FF00u); }},
        {"sub-view blit", [](gfx::BitmapView v, const gfx::Bitmap& s) {
             gfx::Blit(gfx::SubView(v, {5, 0, 16, 12}), {-2, 2}, s.View(), {0, 0, 7, 5});
         }},
    };
    const Rect clips[] = {{3, 2, 9, 7}, {0, 0, 16, 12}, {8, 5, 9, 6}, {5, 5, 5, 9}, {-4, -4, 2, 3}, {12, 9, 40, 40}};
    for (const Case& c : cases) {
        gfx::Bitmap whole(16, 12, kSentinel);
        c.draw(whole.View(), source);
        for (const Rect& clip : clips) {
            const std::string name = std::string(c.name) + " clip " + std::to_string(clip.left) + "," +
                                     std::to_string(clip.top) + "," + std::to_string(clip.right) + "," +
                                     std::to_string(clip.bottom);
            gfx::Bitmap part(16, 12, kSentinel);
            c.draw(gfx::ClippedTo(part.View(), clip), source);
            int differences = 0;
            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const gfx::Pixel expected = clip.Contains({x, y}) ? whole.At(x, y) : kSentinel;
                    differences += part.At(x, y) != expected;
                }
            }
            EXPECT_EQ(differences, 0) << name;
        }
    }
}

TEST(ClippedDrawing, SubtractLeavesDisjointPiecesCoveringExactlyTheRest)
{
    const Rect area{0, 0, 20, 10};
    const Rect holes[] = {{3, 2, 8, 6}, {6, 4, 25, 8}, {-5, -5, 2, 30}, {30, 30, 40, 40}, {10, 0, 11, 10}};
    std::vector<Rect> pieces{area};
    for (const Rect& hole : holes) {
        pieces = gfx::Subtract(pieces, hole);
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            int covering = 0;
            for (const Rect& piece : pieces) {
                covering += piece.Contains({x, y});
            }
            bool inHole = false;
            for (const Rect& hole : holes) {
                inHole = inHole || hole.Contains({x, y});
            }
            EXPECT_EQ(covering, inHole ? 0 : 1) << "pixel " << x << "," << y;
        }
    }
}

// --- the main window -------------------------------------------------------------------------------------------

// A text drawn as a box, in window coordinates.
std::vector<Rect> TextBoxes(gfx::RecordingCanvas& canvas, gfx::Point origin)
{
    std::vector<Rect> boxes;
    for (const auto& call : canvas.TextCalls()) {
        const gfx::Size size = canvas.MeasureText(call.font, call.text);
        boxes.push_back(Rect::FromSize(call.origin.x, call.origin.y, size.width, size.height)
                            .Intersect(call.clip)
                            .Offset(origin.x, origin.y));
    }
    return boxes;
}

// Paints `invalid` (window coordinates) of the main window into one bitmap of the window's size as the Win32
// layer paints its three kinds of window buffers: the frame, the form's client area, and each button's window.
// Returns the boxes of the texts drawn.
std::vector<Rect> PaintWindow(ui::Form& form, gfx::Bitmap& window, Rect invalid)
{
    std::vector<Rect> texts;
    ui::FrameOwner* frame = form.GetFrameOwner();
    const Rect m = frame->Margins();
    {
        gfx::RecordingCanvas canvas(window.View());
        gfx::ScopedClip clip(canvas, invalid);
        frame->PaintFrame(canvas, {window.Width(), window.Height()});
        const auto boxes = TextBoxes(canvas, {0, 0});
        texts.insert(texts.end(), boxes.begin(), boxes.end());
    }
    auto paint = [&](ui::Control& control, gfx::Point at) {
        const gfx::Size size = control.ClientSize();
        gfx::RecordingCanvas canvas(gfx::SubView(window.View(), Rect::FromSize(at.x, at.y, size.width, size.height)));
        ui::PaintWindow(control, canvas, invalid.Offset(-at.x, -at.y));
        const auto boxes = TextBoxes(canvas, at);
        texts.insert(texts.end(), boxes.begin(), boxes.end());
    };
    paint(form, {m.left, m.top});
    for (ui::Control* child : form.Controls()) {
        if (child->IsWindowed() && child->Visible()) {
            paint(*child, {m.left + child->Bounds().left, m.top + child->Bounds().top});
        }
    }
    return texts;
}

struct MainWindow {
    TestProgram program;
    gfx::Bitmap full;
    Rect margins;

    MainWindow()
    {
        program.Host().AddFile(kWall, apptest::EncodeJpeg(640, 480, gfx::Rgb(40, 90, 160)));
        program.Start();
        const gfx::Size size = program.Main().Bounds().GetSize();
        margins = program.Main().GetFrameOwner()->Margins();
        full = gfx::Bitmap(size.width, size.height, kSentinel);
        // The first painting decodes the picture and learns that it covers the client; compare with a later one.
        PaintWindow(program.Main(), full, full.View().Bounds());
        full = gfx::Bitmap(size.width, size.height, kSentinel);
        PaintWindow(program.Main(), full, full.View().Bounds());
    }
    Rect InWindow(const ui::Control& control) const { return control.Bounds().Offset(margins.left, margins.top); }
};

TEST(MainWindowRepaint, AnInvalidAreaIsPaintedAsAFullPaintAndNothingOutsideIsWritten)
{
    MainWindow w;
    app::TForm1& main = w.program.Main();
    const Rect button = w.InWindow(*main.bsSkinButton2);
    const Rect picture = w.InWindow(*main.Image1);
    const Rect m = w.margins;
    const int width = w.full.Width();
    const int height = w.full.Height();
    struct Case {
        const char* name;
        Rect invalid;
    };
    const Case cases[] = {
        {"a button", button},
        {"a corner of the picture", {picture.right - 37, picture.bottom - 23, picture.right, picture.bottom}},
        {"a strip of the caption band", {0, 2, width, 9}},
        {"a strip of the left border", {0, m.top, m.left, height - m.bottom}},
        {"frame, picture and button edge", {button.left - 9, m.top - 4, button.left + 6, button.top + 5}},
        {"one pixel of the picture", Rect::FromSize(picture.left + 3, picture.top + 200, 1, 1)},
        {"one pixel of a button", Rect::FromSize(button.left + 40, button.top + 10, 1, 1)},
        {"the whole window", {0, 0, width, height}},
        {"reaching beyond the window", {-50, -50, width + 50, height + 50}},
        {"an empty one", {100, 100, 100, 160}},
    };
    for (const Case& c : cases) {
        gfx::Bitmap part(width, height, kSentinel);
        WriteCounter counter(part.View());
        {
            gfx::ScopedWriteObserver observe(counter);
            PaintWindow(main, part, c.invalid);
        }
        int writtenOutside = 0;
        int differentInside = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (c.invalid.Contains({x, y})) {
                    differentInside += part.At(x, y) != w.full.At(x, y);
                } else {
                    writtenOutside += counter.At(x, y) != 0 || part.At(x, y) != kSentinel;
                }
            }
        }
        EXPECT_EQ(writtenOutside, 0) << c.name;
        EXPECT_EQ(differentInside, 0) << c.name;
        EXPECT_EQ(counter.Elsewhere(), 0) << c.name << ": drew into some other bitmap";
    }
}

// A picture that fails at its first drawing (the decoder's error goes to the box) leaves the whole client area
// to the frame's background: at the first showing over a fresh buffer, and after a showing that replaced a
// picture, over the buffer that still holds the old one. Nothing stays unpainted, nothing of the old picture.
TEST(MainWindowRepaint, AFailedPictureLeavesTheBackgroundEverywhere)
{
    const gfx::Pixel background = gfx::Rgb(203, 226, 255);
    enum class When { FirstShowing, AfterAPicture };
    for (const When when : {When::FirstShowing, When::AfterAPicture}) {
        const char* name = when == When::FirstShowing ? "first showing" : "after a picture";
        TestProgram program;
        nullhost::NullHost& host = program.Host();
        host.AddFile(kWall, when == When::FirstShowing ? std::vector<uint8_t>{}
                                                       : apptest::EncodeJpeg(64, 48, gfx::Rgb(200, 40, 120)));
        program.Start();
        app::TForm1& main = program.Main();
        const Rect m = main.GetFrameOwner()->Margins();
        gfx::Bitmap window(main.Bounds().Width(), main.Bounds().Height(), kSentinel);
        if (when == When::AfterAPicture) {
            PaintWindow(main, window, window.View().Bounds());
            host.AddFile(kWall, {});
            main.Hide();
            main.Show();
        }
        EXPECT_THROW(PaintWindow(main, window, window.View().Bounds()), ui::Error) << name;
        int wrong = 0;
        for (int y = 0; y < main.ClientAreaSize().height; ++y) {
            for (int x = 0; x < main.ClientAreaSize().width; ++x) {
                bool underButton = false;
                for (ui::Control* child : main.Controls()) {
                    underButton = underButton || (child->IsWindowed() && child->Bounds().Contains({x, y}));
                }
                wrong += !underButton && window.At(x + m.left, y + m.top) != background;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}

// Every pixel of the window is written exactly once by a full paint, except under text: a text is drawn over the
// face it stands on (Win32 blends its glyphs with what lies beneath), so the pixels of its box are written twice.
// The first painting after a picture is loaded is excepted too: until the picture is decoded, nobody knows that
// it will cover the background.
TEST(MainWindowRepaint, AFullPaintWritesEveryPixelOnceExceptUnderText)
{
    MainWindow w;
    const int width = w.full.Width();
    const int height = w.full.Height();
    gfx::Bitmap again(width, height, kSentinel);
    WriteCounter counter(again.View());
    std::vector<Rect> texts;
    {
        gfx::ScopedWriteObserver observe(counter);
        texts = PaintWindow(w.program.Main(), again, again.View().Bounds());
    }
    ASSERT_GE(texts.size(), 7u) << "the caption and six button captions";
    int unwritten = 0;
    int twice = 0;
    int underTextMoreThanTwice = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int underText = 0;
            for (const Rect& box : texts) {
                underText += box.Contains({x, y});
            }
            const int writes = counter.At(x, y);
            unwritten += writes == 0;
            if (underText == 0) {
                twice += writes > 1;
            } else {
                underTextMoreThanTwice += writes > 1 + underText;
            }
        }
    }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(underTextMoreThanTwice, 0);
    EXPECT_EQ(unwritten, 0) << "the frame, the picture and the buttons cover the window";
    EXPECT_EQ(counter.Elsewhere(), 0);
}

// --- what a change asks to repaint ------------------------------------------------------------------------------

TEST(MainWindowRepaint, HoveringAButtonInvalidatesJustThatButton)
{
    TestProgram program;
    program.Host().AddFile(kWall, apptest::EncodeJpeg(64, 48, gfx::Rgb(40, 90, 160)));
    program.Start();
    app::TForm1& main = program.Main();
    ui::Control* const windows[] = {&main, main.bsSkinButton1, main.bsSkinButton2, main.bsSkinButton3};
    auto counts = [&] {
        std::vector<int> c;
        for (ui::Control* window : windows) {
            c.push_back(nullhost::NullHost::PeerOf(*window)->Invalidations());
        }
        return c;
    };
    ui::MouseEvent move;
    move.type = ui::MouseEvent::Type::Move;
    move.position = {10, 10};
    const std::vector<int> before = counts();
    program.Host().SendMouse(*main.bsSkinButton2, move);
    std::vector<int> expected = before;
    expected[2] += 1;
    EXPECT_EQ(counts(), expected) << "hover: the button alone";
    ui::MouseEvent leave;
    leave.type = ui::MouseEvent::Type::Leave;
    program.Host().SendMouse(*main.bsSkinButton2, leave);
    expected[2] += 1;
    EXPECT_EQ(counts(), expected) << "leave: the button alone";
}

TEST(MainWindowRepaint, HoveringACaptionButtonAsksForJustThatButton)
{
    TestProgram program;
    program.Start();
    ui::TbsBusinessSkinForm& frame = *program.Main().bsBusinessSkinForm1;
    const gfx::Size window = program.Main().Bounds().GetSize();
    const gfx::Point close{552, 14};
    const gfx::Point minimize{506, 14};
    const std::vector<Rect> onClose = frame.OnHoverTimer(close, window);
    ASSERT_EQ(onClose.size(), 1u);
    EXPECT_TRUE(onClose[0].Contains(close));
    EXPECT_LT(onClose[0].Width(), 40);
    EXPECT_TRUE(frame.OnHoverTimer(gfx::Point{close.x + 1, close.y}, window).empty()) << "no change, no repaint";
    const std::vector<Rect> toMinimize = frame.OnHoverTimer(minimize, window);
    ASSERT_EQ(toMinimize.size(), 2u) << "the one left and the one entered";
    EXPECT_EQ(toMinimize[0], onClose[0]);
    EXPECT_TRUE(toMinimize[1].Contains(minimize));
    const std::vector<Rect> gone = frame.OnHoverTimer(std::nullopt, window);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0], toMinimize[1]);
}

} // namespace
