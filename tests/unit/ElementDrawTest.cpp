// Element drawing: size rules, the nine-slice cell layout checked pixel by pixel, stretched client rectangles,
// the push button's looks, the gauge's arithmetic, and what the button, panel and gauge put on a canvas.
#include "skin/ElementDraw.h"

#include "SkinTestFixtures.h"
#include "WriteCounter.h"
#include "gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using gfx::Size;

// Text colour the skinned buttons and the gauge are expected to use when the element gives no
// other.
constexpr gfx::Pixel kBlack = gfx::Rgb(0, 0, 0);

// Sets only the geometry of an element; font colours, the button rectangles and the picture index
// keep their defaults, and the tests that need them set them afterwards.
skin::Element MakeElement(Rect skinRect, Point lt, Point rt, Point lb, Point rb, Rect client)
{
    skin::Element e;
    e.skinRect = skinRect;
    e.leftTopPoint = lt;
    e.rightTopPoint = rt;
    e.leftBottomPoint = lb;
    e.rightBottomPoint = rb;
    e.clientRect = client;
    return e;
}

// The four elements of the stored skin that the windows use.
const skin::Element kResizeButton = MakeElement({3, 240, 27, 261}, {5, 5}, {18, 5}, {6, 14}, {18, 15}, {4, 4, 20, 17});
// Its bottom points are zero, which the size-rule test below shows makes it a horizontal element:
// its height stays the picture's 21.
const skin::Element kButton = MakeElement({0, 0, 24, 21}, {4, 8}, {18, 9}, {}, {}, {2, 2, 22, 19});
const skin::Element kPanel = MakeElement({141, 4, 200, 56}, {5, 4}, {53, 6}, {6, 45}, {53, 46}, {2, 2, 57, 50});
const skin::Element kStatusGauge = MakeElement({366, 155, 414, 175}, {4, 9}, {43, 9}, {}, {}, {3, 3, 45, 18});

// Which of the four points are zero chooses the rule, and the rule decides what is kept of a
// requested size. Horizontal keeps the width and takes the element's height, so 75 × 22 becomes 75
// × 21; Vertical keeps the height and takes the width (40 × 50 becomes 10 × 50); Fixed takes the
// whole element size, 10 × 8; Free and None keep the request.
TEST(ElementDraw, SizeRulesFollowTheirOrder)
{
    const struct {
        const char* name;
        skin::Element element;
        skin::SizeRule rule;
        Size requested;
        Size applied;
    } cases[] = {
        {"resizebutton", kResizeButton, skin::SizeRule::Free, {185, 26}, {185, 26}},
        {"panel", kPanel, skin::SizeRule::Free, {336, 58}, {336, 58}},
        {"button", kButton, skin::SizeRule::Horizontal, {75, 22}, {75, 21}},
        {"statusgauge", kStatusGauge, skin::SizeRule::Horizontal, {336, 24}, {336, 20}},
        {"empty skinrect wins over points", MakeElement({5, 5, 5, 30}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {}),
         skin::SizeRule::None, {40, 50}, {40, 50}},
        {"one zero coordinate of rightbottom is not free", MakeElement({0, 0, 10, 8}, {}, {0, 3}, {}, {6, 0}, {}),
         skin::SizeRule::Horizontal, {40, 50}, {40, 8}},
        {"vertical", MakeElement({0, 0, 10, 8}, {}, {}, {2, 0}, {6, 0}, {}), skin::SizeRule::Vertical, {40, 50},
         {10, 50}},
        {"fixed", MakeElement({0, 0, 10, 8}, {3, 3}, {}, {}, {0, 6}, {}), skin::SizeRule::Fixed, {40, 50}, {10, 8}},
    };
    // Both the rule and its effect are checked, so a rule named right but applied wrong still
    // fails.
    for (const auto& c : cases) {
        EXPECT_EQ(skin::RuleOf(c.element), c.rule) << c.name;
        EXPECT_EQ(skin::ApplySizeRule(c.element, c.requested), c.applied) << c.name;
    }
}

// The client rectangle keeps its margins and grows by the control's growth: the resize button's
// picture is 24 × 21, so at 185 × 26 its client 4,4,20,17 becomes 4,4,20 + 161,17 + 5 =
// 4,4,181,22. The taller dialog button keeps bottom 19 because the horizontal rule first brings
// its height back to 21.
TEST(ElementDraw, ClientRectangleGrowsWithTheControl)
{
    const struct {
        const char* name;
        skin::Element element;
        Size control;
        Rect expected;
    } cases[] = {
        {"main window button", kResizeButton, {185, 26}, {4, 4, 181, 22}},
        {"dialog button", kButton, {75, 21}, {2, 2, 73, 19}},
        {"dialog button given a taller size keeps its height", kButton, {75, 30}, {2, 2, 73, 19}},
        {"dialog panel", kPanel, {336, 58}, {2, 2, 334, 56}},
        {"gauge", kStatusGauge, {336, 20}, {3, 3, 333, 18}},
        {"element size", kResizeButton, {24, 21}, {4, 4, 20, 17}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skin::StretchedClientRect(c.element, c.control), c.expected) << c.name;
    }
}

// Draws `element`, whose picture is `rows` of letters, into a target of '.' at `dstRect` and returns the target
// as rows of letters. The element lies at 2,1 inside a picture of '#', so reading outside it shows as '#'.
std::vector<std::string> DrawLetters(const std::vector<std::string>& rows, skin::Element element, Size target,
                                     Rect dstRect)
{
    // The element's size comes from the letter rows: the first row's length and the row count.
    const Size elementSize{int(rows[0].size()), int(rows.size())};
    // Two columns of '#' lie on each side of the element, one row above it and two below, so any
    // read past the element's rectangle shows up as '#'.
    const gfx::Bitmap picture =
        skintest::LetterPicture(rows, {2, 1}, {elementSize.width + 4, elementSize.height + 3});
    // The skin rectangle is set here, over whatever the caller passed, so that it always frames
    // the letters at 2,1.
    element.skinRect = Rect::FromSize(2, 1, elementSize.width, elementSize.height);
    // Every untouched target pixel reads back as '.', which tells drawn pixels from skipped ones.
    gfx::Bitmap out(target.width, target.height, skintest::LetterColor('.'));
    skin::DrawElement(out.View(), dstRect, picture.View(), element.skinRect, element);
    // Each colour maps back to the letter at its place in this alphabet, so every cell in the
    // result names the source pixel it came from.
    return skintest::LetterRows(out, ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP");
}

// Forty-two distinct letters, so each output cell names exactly one source pixel.
const std::vector<std::string> kFreeSource = {
    "abcdefg",
    "hijklmn",
    "opqrstu",
    "vwxyzAB",
    "CDEFGHI",
    "JKLMNOP",
};

// Corner pieces TL = ab/hi, TR = fg, BL = C/J, BR = OP; strips: top cde, left ov, right nuBI, bottom KLMN;
// client ijklm/pqrst/wxyzA/DEFGH.
skin::Element FreeFixture() { return MakeElement({}, {2, 2}, {5, 1}, {1, 4}, {5, 5}, {1, 1, 6, 5}); }

// A 9 × 8 drawing from the 7 × 6 picture: the 2-column corners stay as they are and the 3-column
// top strip cde fills the 5 columns between them as cdecd; at the bottom, the 1-column corner J
// and the 2-column OP leave 6 columns, which KLMN fills as KLMNKL.
TEST(ElementDraw, FreeElementRepeatsStripsAndClientBetweenUnchangedCorners)
{
    const std::vector<std::string> expected = {
        "...........",
        "..abcdecdfg",
        "..hijklmijn",
        "..opqrstpqu",
        "..vwxyzAwxB",
        "..oDEFGHDEI",
        "..vijklmijn",
        "..Cpqrstpqu",
        "..JKLMNKLOP",
        "...........",
    };
    EXPECT_EQ(DrawLetters(kFreeSource, FreeFixture(), {11, 10}, Rect::FromSize(2, 1, 9, 8)), expected);
}

// Drawn at the target's origin and filling it, so every cell of the 9 × 8 result comes from the
// element.
TEST(ElementDraw, FreeElementWithoutClientRectangleUsesTheRectangleBetweenItsPoints)
{
    skin::Element element = FreeFixture();
    element.clientRect = {};
    const std::vector<std::string> expected = {
        "abcdecdfg",
        "hijkljkmn",
        "opqrsqrtu",
        "vwxyzxyAB",
        "opqrsqrHI",
        "vwxyzxymn",
        "CDEFGDEtu",
        "JKLMNKLOP",
    };
    EXPECT_EQ(DrawLetters(kFreeSource, element, {9, 8}, Rect::FromSize(0, 0, 9, 8)), expected);
}

// At 5 × 4 the corners still come through whole and one column of the top strip fits between them;
// the '.' frame shows that nothing spills past 1,1,6,5.
TEST(ElementDraw, FreeElementSmallerThanItsPictureStaysInsideItsRectangle)
{
    const std::vector<std::string> expected = {
        ".......",
        ".abcfg.",
        ".hijkn.",
        ".Cpqru.",
        ".JKLOP.",
        ".......",
    };
    EXPECT_EQ(DrawLetters(kFreeSource, FreeFixture(), {7, 6}, Rect::FromSize(1, 1, 5, 4)), expected);
}

// Drawing at exactly 7 × 6 must reproduce the picture, framed by the untouched '.' border.
TEST(ElementDraw, FreeElementAtItsOwnSizeIsACopy)
{
    std::vector<std::string> expected = {"........."};
    for (const auto& row : kFreeSource) {
        expected.push_back("." + row + ".");
    }
    expected.push_back(".........");
    EXPECT_EQ(DrawLetters(kFreeSource, FreeFixture(), {9, 8}, Rect::FromSize(1, 1, 7, 6)), expected);
}

// The ends are columns 0–1 and 4–5; at width 9 the middle cd fills five columns as cdcdc, and the
// client hijk repeats in the client row. Only the element's own three rows are drawn.
TEST(ElementDraw, HorizontalElementRepeatsTheMiddleBetweenItsEnds)
{
    // Ends ab/gh/mn and ef/kl/qr; middle cd/ij/op; client hijk.
    const std::vector<std::string> source = {"abcdef", "ghijkl", "mnopqr"};
    const skin::Element element = MakeElement({}, {2, 1}, {4, 1}, {}, {}, {1, 1, 5, 2});
    const std::vector<std::string> expected = {
        "abcdcdcef",
        "ghijkhikl",
        "mnopopoqr",
        ".........", // taller than the element: the rest is left alone
        ".........",
    };
    EXPECT_EQ(DrawLetters(source, element, {9, 5}, Rect::FromSize(0, 0, 9, 5)), expected);
}

// The top two and bottom two rows are kept; the middle rows ghi/jkl repeat, and the client column
// ehkn repeats down the middle over them.
TEST(ElementDraw, VerticalElementRepeatsTheMiddleBetweenItsEnds)
{
    // Ends abc/def and mno/pqr; middle ghi/jkl; client ehkn.
    const std::vector<std::string> source = {"abc", "def", "ghi", "jkl", "mno", "pqr"};
    const skin::Element element = MakeElement({}, {1, 2}, {}, {1, 4}, {}, {1, 1, 2, 5});
    const std::vector<std::string> expected = {"abc", "def", "ghi", "jkl", "gni", "jel", "ghi", "mno", "pqr"};
    EXPECT_EQ(DrawLetters(source, element, {3, 9}, Rect::FromSize(0, 0, 3, 9)), expected);
}

// A fixed element is copied once at 3 × 2; the extra column and row stay '.'.
TEST(ElementDraw, FixedElementIsCopiedAtItsOwnSize)
{
    const std::vector<std::string> source = {"abc", "def"};
    const skin::Element element = MakeElement({}, {1, 1}, {}, {}, {}, {});
    const std::vector<std::string> expected = {"abc.", "def.", "...."};
    EXPECT_EQ(DrawLetters(source, element, {4, 3}, Rect::FromSize(0, 0, 4, 3)), expected);
}

// The 5 × 3 result is exactly columns 4 to 8 of rows 1 to 3 of the full 9 × 8 drawing in the test
// at 482, so clipping changes neither where a piece lands nor what it shows.
TEST(ElementDraw, PartlyOutsideTheTargetDrawsOnlyTheVisiblePart)
{
    const std::vector<std::string> expected = {
        "lmijn",
        "stpqu",
        "zAwxB",
    };
    EXPECT_EQ(DrawLetters(kFreeSource, FreeFixture(), {5, 3}, Rect::FromSize(-4, -1, 9, 8)), expected);
}

// Points and a client rectangle far past the 3 × 2 element must not make the drawing read beyond
// the skin rectangle, which would show as '#'.
TEST(ElementDraw, PointsOutsideTheElementAreKeptInsideIt)
{
    const std::vector<std::string> source = {"abc", "def"};
    const skin::Element element = MakeElement({}, {50, 50}, {60, 0}, {0, 70}, {90, 90}, {0, 0, 99, 99});
    const std::vector<std::string> rows = DrawLetters(source, element, {6, 4}, Rect::FromSize(0, 0, 6, 4));
    for (const auto& row : rows) {
        EXPECT_EQ(row.find('#'), std::string::npos) << row;
        EXPECT_EQ(row.find('?'), std::string::npos) << row;
    }
}

// The button's extra rectangles are given in order hot, pressed and disabled, followed by their
// three text colours; the resize button has no disabled rectangle.
TEST(ElementDraw, ButtonLooksPickRectanglesAndColours)
{
    skin::Element button = kButton;
    button.fontColor = 0;
    button.button = {{48, 0, 72, 21}, {24, 0, 48, 21}, {110, 83, 134, 104}, 11, 22, 8421504};
    skin::Element resize = kResizeButton;
    resize.button = {{27, 240, 51, 261}, {51, 240, 75, 261}, {}, 0, 0, 0};
    skin::Element bare = kButton; // no hot, pressed or disabled rectangles
    bare.fontColor = 5;
    // Only the disabled colour is set, to see it used without a disabled rectangle.
    bare.button.disabledFontColor = 7;

    using skin::ButtonLook;
    using skin::Enabled;
    const struct {
        const char* name;
        const skin::Element& element;
        ButtonLook look;
        Enabled enabled;
        Rect rect;
        uint32_t color;
        Point offset;
    } cases[] = {
        {"button normal", button, ButtonLook::Normal, Enabled::Yes, {0, 0, 24, 21}, 0, {0, 0}},
        {"button hot", button, ButtonLook::Hot, Enabled::Yes, {48, 0, 72, 21}, 11, {0, 0}},
        {"button pressed", button, ButtonLook::Pressed, Enabled::Yes, {24, 0, 48, 21}, 22, {1, 1}},
        {"button disabled", button, ButtonLook::Normal, Enabled::No, {110, 83, 134, 104}, 8421504, {0, 0}},
        {"button disabled hot", button, ButtonLook::Hot, Enabled::No, {110, 83, 134, 104}, 8421504, {0, 0}},
        {"resizebutton disabled shows its normal look", resize, ButtonLook::Normal, Enabled::No, {3, 240, 27, 261},
         0, {0, 0}},
        {"resizebutton disabled hot shows its hot look", resize, ButtonLook::Hot, Enabled::No, {27, 240, 51, 261},
         0, {0, 0}},
        {"resizebutton disabled pressed", resize, ButtonLook::Pressed, Enabled::No, {51, 240, 75, 261}, 0, {1, 1}},
        {"no hot rectangle: skinrect", bare, ButtonLook::Hot, Enabled::Yes, {0, 0, 24, 21}, 0, {0, 0}},
        {"no pressed rectangle: hot rectangle", bare, ButtonLook::Pressed, Enabled::Yes, {0, 0, 24, 21}, 0, {1, 1}},
        {"bare disabled colour", bare, ButtonLook::Normal, Enabled::No, {0, 0, 24, 21}, 7, {0, 0}},
    };
    // The cases show the rules: a disabled rectangle, when there is one, wins over every look and
    // brings its colour; without it the look picks the rectangle as usual; a missing hot rectangle
    // falls back to the skin rectangle and a missing pressed one to the hot; only pressed moves
    // the text by 1,1.
    for (const auto& c : cases) {
        const skin::ButtonFace face = skin::FaceFor(c.element, c.look, c.enabled);
        EXPECT_EQ(face.pictureRect, c.rect) << c.name;
        EXPECT_EQ(face.textColor, c.color) << c.name;
        EXPECT_EQ(face.textOffset, c.offset) << c.name;
    }
}

// Fill width is area × (value − min) / (max − min), rounded half to even and held between 0 and
// the area. 43 × 50 / 100 = 21.5 gives 22 and 20.5 gives 20; an empty or reversed range gives 0.
TEST(ElementDraw, GaugeArithmeticRoundsHalvesToEven)
{
    const struct {
        int area, min, max, value, width;
    } widths[] = {
        {43, 0, 100, 50, 22},  // 21.5
        {41, 0, 100, 50, 20},  // 20.5
        {331, 0, 100, 50, 166}, // 165.5
        {42, 0, 100, 50, 21},
        {10, 0, 3, 1, 3},      // 3.33
        {10, 0, 3, 2, 7},      // 6.67
        {100, 0, 100, 150, 100},
        {100, 0, 100, -5, 0},
        {100, 5, 5, 5, 0},     // empty range
        {100, 10, 0, 5, 0},    // reversed range
        {0, 0, 100, 50, 0},
        {INT_MAX, INT_MIN, INT_MAX, 0, 1073741824}, // no overflow at the extremes
    };
    // The last case needs the product worked in more than 32 bits: 2147483647 × 2147483648 /
    // 4294967295 is about 1073741823.75, which rounds to 1073741824.
    for (const auto& c : widths) {
        EXPECT_EQ(skin::GaugeFillWidth(c.area, c.min, c.max, c.value), c.width)
            << c.area << " " << c.min << ".." << c.max << " at " << c.value;
    }
    const struct {
        int min, max, value, percent;
    } percents[] = {
        {0, 100, 50, 50}, {0, 8, 1, 12}, {0, 8, 3, 38}, {0, 200, 1, 0}, {0, 200, 3, 2}, {-50, 50, 0, 50},
        {0, 0, 0, 0},     {INT_MIN, INT_MAX, INT_MAX, 100},
    };
    // The same rounding applies to the percentage: 1 of 8 is 12.5, which gives 12; 3 of 8 is 37.5,
    // which gives 38; 3 of 200 is 1.5, which gives 2.
    for (const auto& c : percents) {
        EXPECT_EQ(skin::GaugePercent(c.min, c.max, c.value), c.percent) << c.min << ".." << c.max << " at " << c.value;
    }
}

// The origin is half the box less half the text, each half rounded down: 75 / 2 = 37 and 25 / 2 =
// 12 give x 25; 21 / 2 = 10 and 13 / 2 = 6 give y 4.
TEST(ElementDraw, CentredTextTruncatesEachHalf)
{
    EXPECT_EQ(skin::CenteredTextOrigin({336, 20}, {18, 12}), (Point{159, 4}));
    EXPECT_EQ(skin::CenteredTextOrigin({75, 21}, {25, 13}), (Point{25, 4}));
    EXPECT_EQ(skin::CenteredTextOrigin({177, 18}, {24, 12}), (Point{76, 3}));
}

// Each test gets its own loaded skin, so faces one test's drawings leave kept in the skin never
// reach another test.
class SkinnedControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_skin.Load(skintest::Lines(skintest::kSmallSkin), skintest::SmallPictures());
        ASSERT_TRUE(m_skin.Loaded());
    }
    // Expects the name to be in the small skin; the result of the lookup is dereferenced as it is.
    const skin::Element& Element(const char* name) { return *m_skin.FindElement(name); }

    skin::SkinData m_skin;
};

// Both corners of the bounds must show the look's face colour, while the pixels just left of and
// past the bounds stay 0. The one text call must carry the skin's font, height −12 in the given
// charset, at the centred origin.
TEST_F(SkinnedControls, ButtonDrawsTheLookAndCentresTheCaptionInTheStretchedClient)
{
    using skin::ButtonLook;
    using skin::Enabled;
    const struct {
        const char* name;
        const char* element;
        Size size;
        ButtonLook look;
        Enabled enabled;
        gfx::Pixel face;
        Point textAt;
        gfx::Pixel text;
    } cases[] = {
        // Client 4,4,181,22 (177 x 18); "安装" is 24 x 12: 4 + 88 - 12, 4 + 9 - 6.
        {"main normal", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::Yes, skintest::kResizeNormal, {80, 7}, kBlack},
        {"main hot", "resizebutton", {185, 26}, ButtonLook::Hot, Enabled::Yes, skintest::kResizeActive, {80, 7}, kBlack},
        {"main pressed", "resizebutton", {185, 26}, ButtonLook::Pressed, Enabled::Yes, skintest::kResizeDown, {81, 8}, kBlack},
        {"main disabled", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::No, skintest::kResizeNormal, {80, 7}, kBlack},
        // Client 2,2,73,19 (71 x 17): 2 + 35 - 12, 2 + 8 - 6.
        {"dialog normal", "button", {75, 21}, ButtonLook::Normal, Enabled::Yes, skintest::kButtonNormal, {25, 4}, kBlack},
        {"dialog pressed", "button", {75, 21}, ButtonLook::Pressed, Enabled::Yes, skintest::kButtonDown, {26, 5}, kBlack},
        {"dialog disabled", "button", {75, 21}, ButtonLook::Normal, Enabled::No, skintest::kButtonDisabled, {25, 4},
         gfx::FromColorRef(8421504)},
    };
    for (const auto& c : cases) {
        // Ten spare pixels on each axis, so the pixels just outside the bounds exist and can be
        // checked.
        gfx::RecordingCanvas canvas({c.size.width + 10, c.size.height + 10}, 0);
        const Rect bounds = Rect::FromSize(3, 2, c.size.width, c.size.height);
        skin::DrawButton(canvas, bounds, m_skin, Element(c.element), c.look, c.enabled, L"安装", gfx::kGb2312Charset);
        const gfx::BitmapView target = canvas.Target();
        EXPECT_EQ(target.At(3, 2), c.face) << c.name;
        EXPECT_EQ(target.At(3 + c.size.width - 1, 2 + c.size.height - 1), c.face) << c.name;
        EXPECT_EQ(target.At(2, 2), 0u) << c.name;
        EXPECT_EQ(target.At(3 + c.size.width, 2), 0u) << c.name;
        ASSERT_EQ(canvas.TextCalls().size(), 1u) << c.name;
        const auto& call = canvas.TextCalls()[0];
        EXPECT_EQ(call.origin, (Point{3 + c.textAt.x, 2 + c.textAt.y})) << c.name;
        EXPECT_EQ(call.color, c.text) << c.name;
        EXPECT_EQ(call.text, L"安装") << c.name;
        EXPECT_EQ(call.font.name, L"宋体") << c.name;
        EXPECT_EQ(call.font.height, -12) << c.name;
        EXPECT_EQ(call.font.charset, gfx::kGb2312Charset) << c.name;
        EXPECT_EQ(target.At(3 + c.textAt.x, 2 + c.textAt.y), c.text) << c.name;
    }
}

// The skin keeps a button's face from its first drawing at a size and look; a repaint copies it. Whatever was
// drawn before, each drawing shows what the first drawing on a freshly loaded skin shows, inside its clip only.
TEST_F(SkinnedControls, EachDrawingShowsTheFaceOfItsOwnLookAndSizeInsideItsClip)
{
    using skin::ButtonLook;
    using skin::Enabled;
    const struct {
        const char* name;
        const char* element;
        Size size;
        ButtonLook look;
        Enabled enabled;
        std::optional<Rect> clip;
    } steps[] = {
        {"main normal", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::Yes, {}},
        {"main hot", "resizebutton", {185, 26}, ButtonLook::Hot, Enabled::Yes, {}},
        {"main normal again", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::Yes, {}},
        {"main pressed", "resizebutton", {185, 26}, ButtonLook::Pressed, Enabled::Yes, {}},
        {"main disabled", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::No, {}},
        {"main narrower", "resizebutton", {120, 26}, ButtonLook::Normal, Enabled::Yes, {}},
        {"main taller", "resizebutton", {185, 40}, ButtonLook::Normal, Enabled::Yes, {}},
        {"dialog normal, same picture", "button", {75, 21}, ButtonLook::Normal, Enabled::Yes, {}},
        {"dialog disabled", "button", {75, 21}, ButtonLook::Normal, Enabled::No, {}},
        {"main normal, its lower right part", "resizebutton", {185, 26}, ButtonLook::Normal, Enabled::Yes,
         Rect{90, 12, 400, 400}},
        {"main hot, a strip through its text", "resizebutton", {185, 26}, ButtonLook::Hot, Enabled::Yes,
         Rect{0, 10, 400, 12}},
    };
    for (const auto& s : steps) {
        // Returns the whole target row by row, sentinel border included, so a write outside the
        // bounds or the clip also shows up as a difference.
        const auto draw = [&](const skin::SkinData& skin, std::optional<Rect> clip) {
            gfx::RecordingCanvas canvas({s.size.width + 6, s.size.height + 6}, painttest::kSentinel);
            gfx::ScopedClip scope(canvas, clip);
            skin::DrawButton(canvas, Rect::FromSize(3, 3, s.size.width, s.size.height), skin,
                             *skin.FindElement(s.element), s.look, s.enabled, L"安装", gfx::kGb2312Charset);
            std::vector<gfx::Pixel> pixels;
            for (int y = 0; y < canvas.Target().height; ++y) {
                for (int x = 0; x < canvas.Target().width; ++x) {
                    pixels.push_back(canvas.Target().At(x, y));
                }
            }
            return pixels;
        };
        // A newly loaded skin for each step gives what a first drawing shows, with nothing kept
        // before it.
        skin::SkinData fresh;
        fresh.Load(skintest::Lines(skintest::kSmallSkin), skintest::SmallPictures());
        std::vector<gfx::Pixel> expected = draw(fresh, std::nullopt);
        // Masks the expected pixels to the clip: index i sits at column i mod (width + 6) and row
        // i / (width + 6), and any place outside the clip must keep the sentinel.
        for (size_t i = 0; i < expected.size() && s.clip; ++i) {
            const Point at{int(i % size_t(s.size.width + 6)), int(i / size_t(s.size.width + 6))};
            if (!s.clip->Contains(at)) {
                expected[i] = painttest::kSentinel;
            }
        }
        EXPECT_EQ(draw(m_skin, s.clip), expected) << s.name;
    }
}

// What the skin keeps stays within its budget however many sizes are drawn, and an element that leaves some of
// its pixels to what lies below (a fixed element in a larger control, a rectangle reaching past its picture) is
// drawn anew each time, so that those pixels keep showing what lies below.
TEST_F(SkinnedControls, KeptFacesStayWithinTheirBudgetAndNeverHideWhatLiesBelow)
{
    // Forty widths from 30 to 1005; after each drawing, what the skin keeps is checked against its
    // budget.
    for (int width = 30; width < 1030; width += 25) {
        gfx::RecordingCanvas canvas({width, 30}, 0);
        skin::DrawButton(canvas, {0, 0, width, 26}, m_skin, Element("resizebutton"), skin::ButtonLook::Normal,
                         skin::Enabled::Yes, L"", 1);
        EXPECT_LE(m_skin.DrawnElementPixels(), skin::SkinData::kDrawnElementsPixels) << width;
    }
    // 2000 × 100 is larger than any face that is kept, yet the last pixel must still show the
    // face.
    gfx::RecordingCanvas huge({2000, 100}, 0);
    skin::DrawButton(huge, {0, 0, 2000, 100}, m_skin, Element("resizebutton"), skin::ButtonLook::Normal,
                     skin::Enabled::Yes, L"", 1);
    EXPECT_EQ(huge.Target().At(1999, 99), skintest::kResizeNormal) << "larger than any kept face, drawn all the same";
    EXPECT_LE(m_skin.DrawnElementPixels(), skin::SkinData::kDrawnElementsPixels);

    // With rightTopPoint cleared the button no longer stretches, so at 75 columns the pixel at
    // column 60 lies past the 24-column element.
    skin::Element fixed = Element("button");
    fixed.rightTopPoint = {};
    skin::Element pastItsPicture = Element("button");
    // Starting at −10, the first ten columns of the rectangle lie outside the picture.
    pastItsPicture.skinRect = {-10, 0, 24, 21};
    const struct {
        const char* name;
        skin::Element element;
        Point undrawn;
    } partial[] = {
        {"fixed element in a larger control", fixed, {60, 10}},
        {"rectangle reaching past its picture", pastItsPicture, {0, 10}},
    };
    for (const auto& c : partial) {
        // Two backgrounds in turn: if the first drawing were kept and copied, the second would
        // still show 1,2,3 where 4,5,6 lies below.
        for (const gfx::Pixel below : {gfx::Rgb(1, 2, 3), gfx::Rgb(4, 5, 6)}) {
            gfx::RecordingCanvas canvas({75, 21}, below);
            skin::DrawButton(canvas, {0, 0, 75, 21}, m_skin, c.element, skin::ButtonLook::Normal, skin::Enabled::Yes,
                             L"", 1);
            EXPECT_EQ(canvas.Target().At(c.undrawn.x, c.undrawn.y), below) << c.name;
        }
    }
}

// The panel fills exactly 336 × 58 with its face, makes no text call, and leaves column 336 as it
// was.
TEST_F(SkinnedControls, PanelFillsItsBoundsWithoutCaption)
{
    gfx::RecordingCanvas canvas({340, 60}, 0);
    skin::DrawPanel(canvas, {0, 0, 336, 58}, m_skin, Element("panel"));
    EXPECT_TRUE(canvas.TextCalls().empty());
    EXPECT_EQ(canvas.Target().At(0, 0), skintest::kPanelFace);
    EXPECT_EQ(canvas.Target().At(335, 57), skintest::kPanelFace);
    EXPECT_EQ(canvas.Target().At(336, 57), 0u);
}

TEST_F(SkinnedControls, GaugeFillsHalfItsStretchedAreaAndCentresThePercentage)
{
    gfx::RecordingCanvas canvas({336, 20}, 0);
    skin::DrawGauge(canvas, {0, 0, 336, 20}, m_skin, Element("statusgauge"), 0, 100, 50, gfx::kDefaultCharset);
    // Area 3,3,334,18 (331 wide): 165.5 rounds to 166, so the fill ends at x 169.
    const gfx::BitmapView t = canvas.Target();
    // Begin and end pieces are two columns each, 3–4 and 167–168, with the middle from 5 to 166; x
    // 2 and the columns from 169 on show the track.
    const struct {
        int x;
        gfx::Pixel expected;
    } row16[] = {
        {2, skintest::kGaugeTrack},      {3, skintest::kProgressBegin},  {4, skintest::kProgressBegin},
        {5, skintest::kProgressMiddle},  {150, skintest::kProgressMiddle}, {166, skintest::kProgressMiddle},
        {167, skintest::kProgressEnd},   {168, skintest::kProgressEnd},  {169, skintest::kGaugeTrack},
        {335, skintest::kGaugeTrack},
    };
    for (const auto& p : row16) { // below the text, which covers rows 4 to 15
        EXPECT_EQ(t.At(p.x, 16), p.expected) << "x " << p.x;
    }
    // Column 100 shows the fill from row 3 through 17, the area's height, with track above and
    // below it.
    EXPECT_EQ(t.At(100, 2), skintest::kGaugeTrack);
    EXPECT_EQ(t.At(100, 3), skintest::kProgressMiddle);
    EXPECT_EQ(t.At(100, 17), skintest::kProgressMiddle);
    EXPECT_EQ(t.At(100, 18), skintest::kGaugeTrack);
    ASSERT_EQ(canvas.TextCalls().size(), 1u);
    EXPECT_EQ(canvas.TextCalls()[0].text, L"50%");
    EXPECT_EQ(canvas.TextCalls()[0].origin, (Point{159, 4})); // "50%" is 18 x 12
    EXPECT_EQ(canvas.TextCalls()[0].color, kBlack);
    EXPECT_EQ(canvas.TextCalls()[0].font.name, L"宋体");
}

// Each control writes every pixel of its bounds exactly once, but for the box of its text, which is drawn over
// the face beneath it; and nothing outside its bounds. Points that make corners reach past one another leave
// gaps (nothing in the element fills them), but still nothing is written twice.
TEST_F(SkinnedControls, EachControlWritesEveryPixelOfItsBoundsOnceBesideItsText)
{
    using skin::ButtonLook;
    using skin::Enabled;
    const gfx::Font font{L"Arial", 14, gfx::FontStyle::Regular, gfx::kDefaultCharset};
    // Corner pieces reaching past one another and over the strips.
    skin::Element overlapping = MakeElement({3, 240, 27, 261}, {15, 12}, {6, 10}, {14, 5}, {9, 8}, {});
    overlapping.pictureIndex = Element("resizebutton").pictureIndex;
    const struct {
        const char* name;
        Rect bounds;
        std::function<void(gfx::Canvas&, Rect)> draw;
        bool leavesGaps = false;
    } cases[] = {
        {"main button", {3, 2, 188, 28},
         [&](gfx::Canvas& c, Rect b) { skin::DrawButton(c, b, m_skin, Element("resizebutton"), ButtonLook::Hot, Enabled::Yes, L"安装", 1); }},
        {"dialog button pressed", {1, 1, 76, 22},
         [&](gfx::Canvas& c, Rect b) { skin::DrawButton(c, b, m_skin, Element("button"), ButtonLook::Pressed, Enabled::Yes, L"OK", 1); }},
        {"panel", {0, 0, 336, 58}, [&](gfx::Canvas& c, Rect b) { skin::DrawPanel(c, b, m_skin, Element("panel")); }},
        {"gauge", {2, 3, 338, 23},
         [&](gfx::Canvas& c, Rect b) { skin::DrawGauge(c, b, m_skin, Element("statusgauge"), 0, 100, 37, 1); }},
        {"corners overlapping their strips", {4, 4, 90, 60}, [&](gfx::Canvas& c, Rect b) {
             const gfx::Bitmap* picture = m_skin.ActivePicture(overlapping.pictureIndex);
             ASSERT_NE(picture, nullptr);
             skin::DrawElement(c.Target(), b, picture->View(), overlapping.skinRect, overlapping);
         }, true},
        {"plain button", {0, 0, 75, 21},
         [&](gfx::Canvas& c, Rect b) { skin::DrawPlainButton(c, b, ButtonLook::Normal, Enabled::Yes, L"OK", font); }},
        {"plain button hot", {0, 0, 75, 21},
         [&](gfx::Canvas& c, Rect b) { skin::DrawPlainButton(c, b, ButtonLook::Hot, Enabled::Yes, L"OK", font); }},
        {"plain button pressed", {0, 0, 75, 21},
         [&](gfx::Canvas& c, Rect b) { skin::DrawPlainButton(c, b, ButtonLook::Pressed, Enabled::Yes, L"OK", font); }},
        {"plain panel", {5, 5, 60, 40}, [&](gfx::Canvas& c, Rect b) { skin::DrawPlainPanel(c, b); }},
        {"plain gauge", {0, 0, 120, 18}, [&](gfx::Canvas& c, Rect b) { skin::DrawPlainGauge(c, b, 0, 10, 4, font); }},
    };
    for (const auto& c : cases) {
        // The sentinel background and five spare pixels let writes outside the bounds be told
        // apart from untouched pixels.
        gfx::RecordingCanvas canvas({c.bounds.right + 5, c.bounds.bottom + 5}, painttest::kSentinel);
        // A first drawing makes the skin keep the faces it draws whole; what is counted is a repaint.
        gfx::RecordingCanvas first({c.bounds.right + 5, c.bounds.bottom + 5}, painttest::kSentinel);
        // Drawn first on its own canvas, so the counted drawing below is a repaint that uses
        // whatever the skin kept from this one.
        c.draw(first, c.bounds);
        painttest::WriteCounter counter(canvas.Target());
        {
            // Only writes made while the observer is in scope are counted, that is, only those of
            // the repaint.
            gfx::ScopedWriteObserver observe(counter);
            c.draw(canvas, c.bounds);
        }
        std::vector<Rect> texts;
        for (const auto& call : canvas.TextCalls()) {
            const Size size = canvas.MeasureText(call.font, call.text);
            // Each text box is measured and cut to that call's clip, since text only lands inside
            // the clip.
            texts.push_back(Rect::FromSize(call.origin.x, call.origin.y, size.width, size.height).Intersect(call.clip));
        }
        int wrong = 0;
        for (int y = 0; y < canvas.Target().height; ++y) {
            for (int x = 0; x < canvas.Target().width; ++x) {
                const bool underText = std::any_of(texts.begin(), texts.end(), [&](Rect t) { return t.Contains({x, y}); });
                // Outside the bounds nothing may be written, under text exactly two writes (the
                // face, then the text), and every other pixel of the bounds exactly one.
                const int expected = !c.bounds.Contains({x, y}) ? 0 : underText ? 2 : 1;
                const int writes = counter.At(x, y);
                // Where gaps are allowed, a pixel outside any text needs only to be written at
                // most once.
                wrong += c.leavesGaps && expected == 1 ? writes > 1 : writes != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(counter.Elsewhere(), 0) << c.name;
    }
}

// Without a skin, the three looks must still be told apart: their faces differ from one another
// and from the border at 0,0; hot keeps the normal text origin, and pressed moves it by 1,1.
TEST(ElementDraw, PlainLooksAreClearlyDifferent)
{
    const gfx::Font font{L"Arial", 14, gfx::FontStyle::Regular, gfx::kDefaultCharset};
    using skin::ButtonLook;
    using skin::Enabled;
    gfx::Pixel faces[3] = {};
    Point origins[3] = {};
    const ButtonLook looks[3] = {ButtonLook::Normal, ButtonLook::Hot, ButtonLook::Pressed};
    for (int i = 0; i < 3; ++i) {
        gfx::RecordingCanvas canvas({75, 21}, 0);
        skin::DrawPlainButton(canvas, {0, 0, 75, 21}, looks[i], Enabled::Yes, L"OK", font);
        faces[i] = canvas.Target().At(10, 10);
        ASSERT_EQ(canvas.TextCalls().size(), 1u);
        origins[i] = canvas.TextCalls()[0].origin;
        EXPECT_NE(canvas.Target().At(0, 0), faces[i]) << "border";
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[0], faces[2]);
    EXPECT_NE(faces[1], faces[2]);
    EXPECT_EQ(origins[1], origins[0]);
    EXPECT_EQ(origins[2], (Point{origins[0].x + 1, origins[0].y + 1}));

    gfx::RecordingCanvas gauge({100, 20}, 0);
    skin::DrawPlainGauge(gauge, {0, 0, 100, 20}, 0, 100, 50, font);
    ASSERT_EQ(gauge.TextCalls().size(), 1u);
    EXPECT_EQ(gauge.TextCalls()[0].text, L"50%");
    // At 50 of 100 the left of the gauge is filled and the right is not, so the two sampled pixels
    // must differ.
    EXPECT_NE(gauge.Target().At(2, 2), gauge.Target().At(97, 2)); // filled half and empty half
}

} // namespace
