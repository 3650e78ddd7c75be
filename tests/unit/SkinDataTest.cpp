// Loading the skin: required sections, rows of the object and element lists, exact-case lookup, defaults for
// missing keys, and the decoded pictures.
#include "skin/SkinData.h"

#include "SkinTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using skintest::Lines;

// Each test gets its own SkinData, loaded from the given text split into lines by Lines, with the
// small set of test pictures; with no argument it loads the small skin unchanged.
skin::SkinData LoadSmall(std::string_view text = skintest::kSmallSkin)
{
    skin::SkinData data;
    data.Load(Lines(text), skintest::SmallPictures());
    return data;
}

// The small skin with one line replaced (or removed, when `with` is empty).
std::string Replace(std::string_view line, std::string_view with)
{
    std::string text(skintest::kSmallSkin);
    // Searching for the line with its newline matches only a line that ends there, so "count=6"
    // cannot hit "count=60"; only the first such line is replaced.
    const size_t at = text.find(std::string(line) + "\n");
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT; the
    // message names the line the small skin no longer holds.
    EXPECT_NE(at, std::string::npos) << line;
    // The length plus one takes the newline along, so an empty `with` removes the line outright
    // instead of leaving an empty line behind.
    text.replace(at, line.size() + 1, with.empty() ? std::string() : std::string(with) + "\n");
    return text;
}

// One case per required section; renaming just its header must be enough to make the whole load
// fail.
TEST(SkinData, StaysEmptyWithoutARequiredSection)
{
    for (const char* section : {"[VERSION]", "[PICTURES]", "[FORMINFO]", "[SKINOBJECTS]", "[SKINCONTROLS]"}) {
        // Renaming the header leaves the keys in place but the section gone.
        const skin::SkinData data = LoadSmall(Replace(section, "[Renamed]"));
        // A failed load leaves no partial result: every accessor below answers empty or null, not
        // just Loaded.
        EXPECT_FALSE(data.Loaded()) << section;
        EXPECT_TRUE(data.Elements().empty()) << section;
        EXPECT_TRUE(data.Objects().empty()) << section;
        EXPECT_EQ(data.FindElement("button"), nullptr) << section;
        EXPECT_EQ(data.FramePicture(), nullptr) << section;
        EXPECT_EQ(data.ActivePicture(0), nullptr) << section;
    }
}

TEST(SkinData, LoadsObjectsAndElementsInListOrder)
{
    const skin::SkinData data = LoadSmall();
    ASSERT_TRUE(data.Loaded());
    std::vector<std::string> objects;
    for (const auto& o : data.Objects()) {
        objects.push_back(o.name);
    }
    std::vector<std::string> elements;
    for (const auto& e : data.Elements()) {
        elements.push_back(e.name);
    }
    // Both lists keep the order of their rows in the skin text.
    EXPECT_EQ(objects, (std::vector<std::string>{"menuitem", "caption", "closebutton"}));
    // "header" is no known type and adds nothing; "label" has no section and still makes an element.
    EXPECT_EQ(elements, (std::vector<std::string>{"button", "panel", "resizebutton", "statusgauge", "label"}));
    EXPECT_EQ(data.Version().skinName, "winxpgreen");
    EXPECT_EQ(data.Version().ver, 1);
    EXPECT_EQ(data.Version().authorUrl, "");
}

TEST(SkinData, LooksUpNamesExactly)
{
    const skin::SkinData data = LoadSmall();
    EXPECT_NE(data.FindElement("button"), nullptr);
    // Lookup is case-sensitive, and "header", dropped for its unknown type, cannot be found under
    // any case.
    EXPECT_EQ(data.FindElement("Button"), nullptr);
    EXPECT_EQ(data.FindElement("header"), nullptr);
    EXPECT_EQ(data.FindElement(""), nullptr);
    EXPECT_NE(data.FindObject("caption"), nullptr);
    EXPECT_EQ(data.FindObject("Caption"), nullptr);
    // Objects and elements are looked up apart: the element name "button" is no object.
    EXPECT_EQ(data.FindObject("button"), nullptr);

    // With two rows of one name, the first wins.
    const skin::SkinData twice = LoadSmall(Replace("5=label:label", "5=button:panel"));
    ASSERT_NE(twice.FindElement("button"), nullptr);
    EXPECT_EQ(twice.FindElement("button")->type, skin::ElementType::Button);
}

TEST(SkinData, ReadsTheElementValuesTheWindowsUse)
{
    const skin::SkinData data = LoadSmall();
    // Dereferenced without a check: the small skin must hold each of these names, as
    // LoadsObjectsAndElementsInListOrder confirms.
    const skin::Element& button = *data.FindElement("button");
    EXPECT_EQ(button.type, skin::ElementType::Button);
    EXPECT_EQ(button.pictureIndex, 0);
    EXPECT_EQ(button.maskPictureIndex, -1);
    // Rects read left, top, right, bottom: the normal state is 24 by 21 at the picture's origin
    // and the down state the next 24 columns, where the decode test finds kButtonDown at (24, 0).
    EXPECT_EQ(button.skinRect, (gfx::Rect{0, 0, 24, 21}));
    EXPECT_EQ(button.rightTopPoint, (gfx::Point{18, 9}));
    EXPECT_EQ(button.clientRect, (gfx::Rect{2, 2, 22, 19}));
    EXPECT_EQ(button.font.name, L"宋体");
    EXPECT_EQ(button.font.height, -12);
    EXPECT_EQ(button.font.style, gfx::FontStyle::Regular);
    EXPECT_EQ(button.font.charset, gfx::kDefaultCharset);
    EXPECT_EQ(button.button.disabledSkinRect, (gfx::Rect{110, 83, 134, 104}));
    EXPECT_EQ(button.button.disabledFontColor, 8421504u);
    EXPECT_EQ(button.button.downSkinRect, (gfx::Rect{24, 0, 48, 21}));

    const skin::Element& panel = *data.FindElement("panel");
    EXPECT_EQ(panel.type, skin::ElementType::Panel);
    EXPECT_EQ(panel.rightBottomPoint, (gfx::Point{53, 46}));
    // Panel values not given come back as an empty caption rect and -1, the index that stands for
    // no picture, as the defaults test shows.
    EXPECT_TRUE(panel.panel.captionRect.Empty());
    EXPECT_EQ(panel.panel.bgPictureIndex, -1);
    EXPECT_EQ(panel.panel.alignment, skin::Alignment::Center);

    const skin::Element& gauge = *data.FindElement("statusgauge");
    EXPECT_EQ(gauge.type, skin::ElementType::Gauge);
    EXPECT_EQ(gauge.gauge.progressArea, (gfx::Rect{3, 3, 46, 18}));
    EXPECT_EQ(gauge.gauge.progressRect, (gfx::Rect{369, 136, 411, 151}));
    EXPECT_EQ(gauge.gauge.beginOffset, 2);
    EXPECT_EQ(gauge.gauge.endOffset, 2);
    EXPECT_FALSE(gauge.gauge.vertical);
}

TEST(SkinData, MissingKeysTakeTheirDefaults)
{
    const skin::SkinData data = LoadSmall();
    // The label's row exists but its section does not, so every value below is a default: -1 for
    // both picture indices, an empty rect, Arial at height 14 and colour 0.
    const skin::Element& label = *data.FindElement("label"); // its section does not exist
    EXPECT_EQ(label.type, skin::ElementType::Label);
    EXPECT_EQ(label.pictureIndex, -1);
    EXPECT_EQ(label.maskPictureIndex, -1);
    EXPECT_TRUE(label.skinRect.Empty());
    EXPECT_EQ(label.font.name, L"Arial");
    EXPECT_EQ(label.font.height, 14);
    EXPECT_EQ(label.fontColor, 0u);

    const skin::Element& panel = *data.FindElement("panel");
    EXPECT_EQ(panel.fontColor, 0u);
    // Compared with a default-constructed Rect rather than with Empty(), so the default must be
    // all zeros, not merely some empty rect.
    EXPECT_EQ(panel.panel.checkImageRect, gfx::Rect{});

    const skin::SkinObject& close = *data.FindObject("closebutton");
    EXPECT_EQ(close.button.command, skin::Command::Close);
    EXPECT_EQ(close.button.restoreRect, gfx::Rect{});

    const skin::FormInfo& form = data.FormInfo();
    // Stretching stays off on every side when the skin does not turn it on.
    EXPECT_FALSE(form.leftStretch || form.rightStretch || form.topStretch || form.bottomStretch);
    EXPECT_TRUE(form.buttonsRect.Empty());
    EXPECT_TRUE(form.captionRect.Empty());
    EXPECT_EQ(form.hitTestPoints.rightTop, gfx::Point{});
    // The hint window also falls back to picture index -1 and the Arial font.
    EXPECT_EQ(data.HintWindow().windowPictureIndex, -1);
    EXPECT_EQ(data.HintWindow().font.name, L"Arial");
}

TEST(SkinData, ReadsFormInfoAndSkinObjects)
{
    const skin::SkinData data = LoadSmall();
    const skin::FormInfo& form = data.FormInfo();
    EXPECT_EQ(form.points.leftTop, (gfx::Point{29, 29}));
    EXPECT_EQ(form.points.rightBottom, (gfx::Point{146, 119}));
    EXPECT_EQ(form.clientRect, (gfx::Rect{5, 29, 147, 120}));
    EXPECT_EQ(form.maskRectArea, (gfx::Rect{3, 4, 149, 122}));
    EXPECT_EQ(form.hitTestPoints.leftTop, (gfx::Point{5, 6}));
    EXPECT_EQ(form.borderWidth, 3);
    EXPECT_EQ(form.bgPictureIndex, -1);
    EXPECT_EQ(data.PopupWindow().windowPictureIndex, 1);
    EXPECT_EQ(data.PopupWindow().maskPictureIndex, 6);
    EXPECT_EQ(data.PopupWindow().itemsRect, (gfx::Rect{3, 8, 62, 61}));
    EXPECT_EQ(data.PopupWindow().scrollMarkerColor, 8421504u);

    // The empty lines in [caption] do not end it: the keys after them belong to it.
    const skin::SkinObject& caption = *data.FindObject("caption");
    EXPECT_EQ(caption.kind, skin::ObjectKind::Caption);
    EXPECT_EQ(caption.skinRect, (gfx::Rect{27, 6, 56, 24}));
    EXPECT_EQ(caption.caption.font.style, gfx::FontStyle::Bold);
    EXPECT_EQ(caption.caption.alignment, skin::Alignment::Left);
    EXPECT_TRUE(caption.caption.shadow);
    EXPECT_EQ(caption.caption.shadowColor, 12632256u);
    EXPECT_EQ(caption.caption.fontColor, 16777215u);

    const skin::SkinObject& menuItem = *data.FindObject("menuitem");
    EXPECT_EQ(menuItem.kind, skin::ObjectKind::MenuItem);
    EXPECT_EQ(menuItem.activePictureIndex, 2);
    EXPECT_EQ(menuItem.menuItem.dividerRect, (gfx::Rect{1, 41, 64, 48}));
    EXPECT_EQ(menuItem.menuItem.dividerLeftOffset, 3);
    EXPECT_EQ(menuItem.menuItem.unenabledFontColor, 8421504u); // stored as "unenabledfontColor"

    const skin::SkinObject& close = *data.FindObject("closebutton");
    // The close button's down and active states sit side by side, 21 columns each: down at 21 to
    // 42, active at 42 to 63.
    EXPECT_EQ(close.activeSkinRect, (gfx::Rect{42, 0, 63, 21}));
    EXPECT_EQ(close.button.downRect, (gfx::Rect{21, 0, 42, 21}));
}

TEST(SkinData, ReadsOnlyTheRowsBelowCountAndSplitsAtTheFirstColon)
{
    // Each case swaps one line of the small skin; count=2 keeps rows 0 and 1, rows are found by
    // the exact keys 0 to count - 1 so "00" is skipped, and a row splits at its first colon into
    // name and type, so "a:b:panel" has type "b:panel" and adds nothing.
    const struct {
        const char* name;
        const char* line;
        const char* with;
        std::vector<std::string> elements;
    } cases[] = {
        {"count limits the rows", "count=6", "count=2", {"button", "panel"}},
        {"no count, no rows", "count=6", "", {}},
        {"huge count reads the rows that exist", "count=6", "count=2147483647",
         {"button", "panel", "resizebutton", "statusgauge", "label"}},
        {"row 00 is not row 0", "0=button:button", "00=button:button",
         {"panel", "resizebutton", "statusgauge", "label"}},
        {"row without colon adds nothing", "1=panel:panel", "1=panel",
         {"button", "resizebutton", "statusgauge", "label"}},
        {"type matched without regard to case", "1=panel:panel", "1=panel:PANEL",
         {"button", "panel", "resizebutton", "statusgauge", "label"}},
        {"name keeps what follows the first colon out", "1=panel:panel", "1=a:b:panel",
         {"button", "resizebutton", "statusgauge", "label"}},
    };
    for (const auto& c : cases) {
        // With count=6 there are five names, because the "header" row's unknown type adds no
        // element.
        const skin::SkinData data = LoadSmall(Replace(c.line, c.with));
        std::vector<std::string> names;
        for (const auto& e : data.Elements()) {
            names.push_back(e.name);
        }
        EXPECT_EQ(names, c.elements) << c.name;
    }
}

TEST(SkinData, DecodesPicturesAndAnswersNoneForBadIndices)
{
    // The test pictures hold one active picture, so the two added here become indices 1 and 2.
    skin::StoredPictures pictures = skintest::SmallPictures();
    // Four bytes are only the start of a BMP header, so index 1 fails to decode.
    pictures.active.push_back({'B', 'M', 0, 0}); // does not decode
    pictures.active.push_back(skintest::BmpFile(gfx::Bitmap(2, 3, gfx::Rgb(1, 2, 3))));
    skin::SkinData data;
    data.Load(Lines(skintest::kSmallSkin), pictures);
    ASSERT_TRUE(data.Loaded());
    ASSERT_NE(data.FramePicture(), nullptr);
    EXPECT_EQ(data.FramePicture()->Width(), 152);
    EXPECT_EQ(data.FramePicture()->At(0, 0), gfx::Rgb(203, 226, 255));
    // The small pictures have no inactive frame or mask, so these roles answer null rather than a
    // blank picture.
    EXPECT_EQ(data.InactiveFramePicture(), nullptr);
    EXPECT_EQ(data.MaskPicture(), nullptr);
    ASSERT_NE(data.ActivePicture(0), nullptr);
    // Column 24 of picture 0 is where the button's down state begins.
    EXPECT_EQ(data.ActivePicture(0)->At(24, 0), skintest::kButtonDown);
    EXPECT_EQ(data.ActivePicture(1), nullptr);
    ASSERT_NE(data.ActivePicture(2), nullptr);
    EXPECT_EQ(data.ActivePicture(2)->Height(), 3);
    // Indices are checked on both sides: -1 and 3, one past the third picture, give null.
    EXPECT_EQ(data.ActivePicture(-1), nullptr);
    EXPECT_EQ(data.ActivePicture(3), nullptr);
}

TEST(SkinData, ALaterFailedLoadLeavesTheSkinEmpty)
{
    skin::SkinData data = LoadSmall();
    ASSERT_TRUE(data.Loaded());
    // Only a [VERSION] section: the new load fails and must drop the earlier skin, its pictures
    // and version fields included.
    data.Load(Lines("[VERSION]\nver=1\n"), skintest::SmallPictures());
    EXPECT_FALSE(data.Loaded());
    EXPECT_TRUE(data.Elements().empty());
    EXPECT_EQ(data.ActivePicture(0), nullptr);
    // skinName reads empty even though the new text had a [VERSION] section, so a failed load
    // clears the version too.
    EXPECT_EQ(data.Version().skinName, "");
}

} // namespace

namespace {

// Pictures are decoded when first asked for, once each, and a load keeps nothing of the skin before it.
TEST(SkinData, DecodesEachPictureAtItsFirstUseOnly)
{
    skin::StoredPictures pictures = skintest::SmallPictures();
    // A mask is added only here, so that after the reload below a mask surviving from this skin
    // would show.
    pictures.mask = skintest::BmpFile(gfx::Bitmap(152, 125, gfx::Rgb(0, 0, 0)));
    pictures.active.push_back({'B', 'M', 0, 0}); // does not decode
    skin::SkinData data;
    data.Load(Lines(skintest::kSmallSkin), pictures);
    ASSERT_TRUE(data.Loaded());
    // DecodedPictureCount grows by one per picture tried, success or failure, so each expectation
    // below depends on the calls before it; reordering them changes the counts.
    EXPECT_EQ(data.DecodedPictureCount(), 0) << "nothing decoded by the load";
    ASSERT_TRUE(data.FramePictureSize().has_value());
    EXPECT_EQ(data.DecodedPictureCount(), 0) << "the frame's size is found without decoding it";
    ASSERT_NE(data.FramePicture(), nullptr);
    // The size found in advance must match the decoded frame's.
    EXPECT_EQ(data.FramePictureSize()->width, data.FramePicture()->Width());
    EXPECT_EQ(data.FramePictureSize()->height, data.FramePicture()->Height());
    EXPECT_EQ(data.DecodedPictureCount(), 1) << "drawing decodes it";
    EXPECT_NE(data.ActivePicture(0), nullptr);
    EXPECT_EQ(data.DecodedPictureCount(), 2) << "the frame and the control picture only";
    const gfx::Bitmap* first = data.ActivePicture(0);
    // A second call returns the kept bitmap and the count stays at 2.
    EXPECT_EQ(data.ActivePicture(0), first) << "the same picture again, not a new decode";
    EXPECT_EQ(data.ActivePicture(1), nullptr);
    // The failed picture counts once across both calls: 3, not 4.
    EXPECT_EQ(data.ActivePicture(1), nullptr) << "a failed decode stays failed";
    EXPECT_EQ(data.DecodedPictureCount(), 3);
    // Asking for a role with no picture also counts as one decode, bringing the count to 4.
    EXPECT_EQ(data.InactiveFramePicture(), nullptr) << "an empty role picture";
    EXPECT_EQ(data.DecodedPictureCount(), 4);
    // The small pictures carry no mask, so a non-null mask here could only come from the earlier
    // load.
    data.Load(Lines(skintest::kSmallSkin), skintest::SmallPictures());
    EXPECT_EQ(data.DecodedPictureCount(), 0) << "a new load starts undecoded";
    EXPECT_EQ(data.MaskPicture(), nullptr) << "the earlier skin's mask is gone";
}

// A control drawn from a few rows of a picture decodes those rows; the rest decode when asked for, and the rows
// already there are not decoded again.
TEST(SkinData, DecodesAPictureRowsAsTheyAreAskedFor)
{
    // Every row and column of the stripes differs (red 0 to 210 by row, green 0 to 160 by column),
    // so a row decoded into the wrong place shows up.
    gfx::Bitmap stripes(5, 8);
    for (int y = 0; y < stripes.Height(); ++y) {
        for (int x = 0; x < stripes.Width(); ++x) {
            stripes.At(x, y) = gfx::Rgb(uint8_t(y * 30), uint8_t(x * 40), 7);
        }
    }
    skin::StoredPictures pictures = skintest::SmallPictures();
    // Index 0 is the stripes and index 1 does not decode, so index 2 lies past the last picture.
    pictures.active = {skintest::BmpFile(stripes), {'B', 'M', 0, 0}};
    skin::SkinData data;
    data.Load(Lines(skintest::kSmallSkin), pictures);
    ASSERT_TRUE(data.Loaded());
    // Compares rows top to bottom - 1 of the decoded picture with the stripes, over the full
    // width.
    const auto rowsMatch = [&](const gfx::Bitmap& picture, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < stripes.Width(); ++x) {
                if (picture.At(x, y) != stripes.At(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    // Rect is left, top, right, bottom, so this asks for rows 2 to 4; the bitmap returned still
    // has the picture's full 5 by 8 size.
    const gfx::Bitmap* some = data.ActivePicture(0, gfx::Rect{1, 2, 4, 5});
    ASSERT_NE(some, nullptr);
    EXPECT_EQ(some->Width(), 5);
    EXPECT_EQ(some->Height(), 8);
    // Only the requested rows are checked; the others need not be decoded yet.
    EXPECT_TRUE(rowsMatch(*some, 2, 5));
    EXPECT_EQ(data.DecodedPictureCount(), 1);
    // Rows -3 to 19 reach past both ends of the 8 rows, and the same bitmap comes back.
    EXPECT_EQ(data.ActivePicture(0, gfx::Rect{0, -3, 5, 20}), some) << "rows past the picture are no trouble";
    const gfx::Bitmap* all = data.ActivePicture(0);
    // The full request completes the same bitmap in place, so a pointer taken from a partial
    // request stays the one to use.
    EXPECT_EQ(all, some) << "the same picture, completed";
    EXPECT_TRUE(rowsMatch(*all, 0, 8));
    EXPECT_EQ(data.ActivePicture(1, gfx::Rect{0, 0, 1, 1}), nullptr) << "a picture that does not decode";
    EXPECT_EQ(data.ActivePicture(2, gfx::Rect{0, 0, 1, 1}), nullptr) << "past the last picture";
}

} // namespace
