// Loads the skin definition and the stored pictures into plain structs. Every value goes through the INI
// reader's typed getters, so a missing or malformed key takes its default. Portable: no platform headers.
#include "skin/SkinData.h"

#include "core/Text.h"
#include "gfx/Bmp.h"

#include <algorithm>
#include <utility>

namespace skin {
namespace {

// Sections that are absent read as this one: every key takes its default.
const IniSection& SectionOrEmpty(const IniFile& ini, std::string_view name)
{
    // A function-local static with an empty name and no entries: every getter on it finds no key
    // and returns its fallback, so a missing section reads exactly like a present one whose keys
    // are all absent.
    static const IniSection kEmpty{""};
    const IniSection* section = ini.FindSection(name);
    return section ? *section : kEmpty;
}

// Shared by the hint window, elements, captions and menu items, all of which spell the three font
// keys the same way. The name is read as UTF-8 and widened here.
gfx::Font ReadFont(const IniSection& s)
{
    gfx::Font font;
    font.name = core::Utf8ToWide(s.GetFontName("fontname"));
    font.height = s.GetFontHeight("fontheight");
    font.style = s.GetFontStyle("fontstyle");
    return font;
}

// The prefix goes in front of each corner key: "" reads "lefttoppoint" and so on, while "hittest"
// reads "hittestlefttoppoint" and the like. It is copied into a std::string once so that each key
// can be built with +.
CornerPoints ReadPoints(const IniSection& s, std::string_view prefix)
{
    const std::string p(prefix);
    return {s.GetPoint(p + "lefttoppoint"), s.GetPoint(p + "righttoppoint"), s.GetPoint(p + "leftbottompoint"),
            s.GetPoint(p + "rightbottompoint")};
}

SkinVersion ReadVersion(const IniSection& s)
{
    // The braces fill SkinVersion in field order (ver, skinName, skinAuthor, authorEmail,
    // authorUrl, skinComments), so the getters must stay in that order. Missing strings read as
    // empty.
    return {s.GetInteger("ver", 0),         s.GetString("skinname"),  s.GetString("skinauthor"),
            s.GetString("authoremail"),     s.GetString("authorurl"), s.GetString("skincomments")};
}

FormInfo ReadFormInfo(const IniSection& s)
{
    // Picture indices default to -1 and rectangles and points to zero. The stretch flags are true
    // only when their value is exactly 1.
    FormInfo f;
    f.points = ReadPoints(s, "");
    f.clientRect = s.GetRect("clientrect");
    f.bgPictureIndex = s.GetPictureIndex("bgpictureindex");
    f.maskRectArea = s.GetRect("maskrectarea");
    f.hitTestPoints = ReadPoints(s, "hittest");
    f.mainMenuRect = s.GetRect("mainmenurect");
    f.iconRect = s.GetRect("iconrect");
    f.mainMenuPopupUp = s.GetFlag("mainmenupopupup");
    f.borderWidth = s.GetInteger("borderwidth", 0);
    f.leftStretch = s.GetFlag("leftstretch");
    f.rightStretch = s.GetFlag("rightstretch");
    f.topStretch = s.GetFlag("topstretch");
    f.bottomStretch = s.GetFlag("bottomstretch");
    f.buttonsRect = s.GetRect("buttonsrect");
    f.captionRect = s.GetRect("captionrect");
    return f;
}

PopupWindowInfo ReadPopupWindow(const IniSection& s)
{
    PopupWindowInfo p;
    p.windowPictureIndex = s.GetPictureIndex("windowpictureindex");
    p.maskPictureIndex = s.GetPictureIndex("maskpictureindex");
    p.points = ReadPoints(s, "");
    p.itemsRect = s.GetRect("itemsrect");
    p.scrollMarkerColor = s.GetColor("scrollmarkercolor");
    p.scrollMarkerActiveColor = s.GetColor("scrollmarkeractivecolor");
    return p;
}

HintWindowInfo ReadHintWindow(const IniSection& s)
{
    HintWindowInfo h;
    h.windowPictureIndex = s.GetPictureIndex("windowpictureindex");
    h.maskPictureIndex = s.GetPictureIndex("maskpictureindex");
    h.points = ReadPoints(s, "");
    h.clientRect = s.GetRect("clientrect");
    h.font = ReadFont(s);
    h.fontColor = s.GetColor("fontcolor");
    return h;
}

// Rows "0" .. "count-1" of a list section, in index order, each split at its first ':' into name and type.
// Only rows that exist are visited, so a huge `count` costs nothing: a missing row would add nothing anyway.
// The views point into the definition's text.
std::vector<std::pair<std::string_view, std::string_view>> ReadRows(const IniSection& list)
{
    // Rows at or above `count` are dropped, and a missing, zero or negative count drops every row.
    // For example, with count=3 the keys "0", "2", "5" and "07" keep only rows 0 and 2.
    const int count = list.GetInteger("count", 0);
    std::vector<std::pair<int, std::string_view>> rows; // index -> value, in the section's order
    for (const IniEntry& entry : list.Entries()) {
        const std::string_view key = entry.key;
        // Only the plain spelling of an index counts: "07", "+7" and "-0" are other keys.
        const bool digits = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        // A lone "0" is accepted, but any other key with a leading zero is not. ParseInteger also
        // rejects digit strings beyond signed 32-bit, so such keys are skipped rather than
        // wrapped.
        const auto index = digits && (key.size() == 1 || key[0] != '0') ? ParseInteger(key) : std::nullopt;
        if (index && *index < count) {
            rows.emplace_back(*index, entry.value);
        }
    }
    // Stable, so that of a repeated index the first entry comes first and is the one kept.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string_view, std::string_view>> result;
    result.reserve(rows.size());
    // After the stable sort, entries with the same index sit together, so comparing with the
    // previous entry drops every repeat. The test runs before the colon check: if the first "1="
    // entry has no ':', then a later "1=a:button" is still skipped and row 1 is lost.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].first == rows[i - 1].first) {
            continue;
        }
        const std::string_view value = rows[i].second;
        // Only the first ':' splits, so "a:b:c" gives name "a" and type "b:c". Neither half is
        // trimmed, so a blank beside the ':' stays part of the name or type.
        const size_t colon = value.find(':');
        if (colon != std::string_view::npos) {
            result.emplace_back(value.substr(0, colon), value.substr(colon + 1));
        }
    }
    return result;
}

// Pairs a type word with its enum value. The tables below are searched in order by FindType.
template <typename Enum>
struct TypeName {
    std::string_view name;
    Enum value;
};

// Holds 26 words, one for each ElementType value. A row whose type matches none of them makes no
// element.
constexpr TypeName<ElementType> kElementTypes[] = {
    {"button", ElementType::Button},         {"panel", ElementType::Panel},
    {"checkradio", ElementType::CheckRadio}, {"gauge", ElementType::Gauge},
    {"label", ElementType::Label},           {"trackbar", ElementType::TrackBar},
    {"grid", ElementType::Grid},             {"tab", ElementType::Tab},
    {"edit", ElementType::Edit},             {"memo", ElementType::Memo},
    {"scrollbar", ElementType::ScrollBar},   {"listbox", ElementType::ListBox},
    {"combobox", ElementType::ComboBox},     {"checklistbox", ElementType::CheckListBox},
    {"spinedit", ElementType::SpinEdit},     {"stdlabel", ElementType::StdLabel},
    {"updown", ElementType::UpDown},         {"controlbar", ElementType::ControlBar},
    {"mainmenubar", ElementType::MainMenuBar}, {"splitter", ElementType::Splitter},
    {"menubutton", ElementType::MenuButton}, {"scrollbox", ElementType::ScrollBox},
    {"treeview", ElementType::TreeView},     {"listview", ElementType::ListView},
    {"richedit", ElementType::RichEdit},     {"expanel", ElementType::ExPanel},
};

// Holds one word for each of the five ObjectKind values.
constexpr TypeName<ObjectKind> kObjectKinds[] = {
    {"menuitem", ObjectKind::MenuItem},
    {"caption", ObjectKind::Caption},
    {"stdbutton", ObjectKind::StdButton},
    {"mainmenubaritem", ObjectKind::MainMenuBarItem},
    {"mainmenubarbutton", ObjectKind::MainMenuBarButton},
};

template <typename Enum, size_t N>
std::optional<Enum> FindType(const TypeName<Enum> (&table)[N], std::string_view name)
{
    // A linear scan that ignores ASCII case and returns the first match. std::nullopt tells the
    // caller to skip the row.
    for (const auto& entry : table) {
        if (core::EqualsIgnoreAsciiCase(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

ButtonValues ReadButtonValues(const IniSection& s)
{
    // Fills ButtonValues in field order: the three state rectangles, then the three font colours.
    return {s.GetRect("activeskinrect"),      s.GetRect("downskinrect"),      s.GetRect("disabledskinrect"),
            s.GetColor("activefontcolor"),    s.GetColor("downfontcolor"),    s.GetColor("disabledfontcolor")};
}

PanelValues ReadPanelValues(const IniSection& s)
{
    PanelValues p;
    p.bgPictureIndex = s.GetPictureIndex("bgpictureindex");
    p.captionRect = s.GetRect("captionrect");
    p.alignment = s.GetAlignment("alignment");
    p.rollUpMarkerRect = s.GetRect("rollupmarkerrect");
    p.restoreMarkerRect = s.GetRect("restoremarkerrect");
    p.checkImageRect = s.GetRect("checkimagerect");
    p.uncheckImageRect = s.GetRect("uncheckimagerect");
    return p;
}

GaugeValues ReadGaugeValues(const IniSection& s)
{
    // The order follows GaugeValues: the area, the rectangle, the two offsets and the vertical
    // flag.
    return {s.GetRect("progressarea"), s.GetRect("progressrect"), s.GetInteger("beginoffset", 0),
            s.GetInteger("endoffset", 0), s.GetFlag("vertical")};
}

Element ReadElement(const IniSection& s, std::string name, ElementType type)
{
    Element e;
    e.name = std::move(name);
    e.type = type;
    // Every type reads these common keys. Below, only the matching type reads its specific part,
    // and the other parts keep their struct defaults. MenuButton shares ButtonValues with Button.
    e.pictureIndex = s.GetPictureIndex("pictureindex");
    e.maskPictureIndex = s.GetPictureIndex("maskpictureindex");
    e.skinRect = s.GetRect("skinrect");
    e.leftTopPoint = s.GetPoint("lefttoppoint");
    e.rightTopPoint = s.GetPoint("righttoppoint");
    e.leftBottomPoint = s.GetPoint("leftbottompoint");
    e.rightBottomPoint = s.GetPoint("rightbottompoint");
    e.clientRect = s.GetRect("clientrect");
    e.font = ReadFont(s);
    e.fontColor = s.GetColor("fontcolor");
    if (type == ElementType::Button || type == ElementType::MenuButton) {
        e.button = ReadButtonValues(s);
    } else if (type == ElementType::Panel) {
        e.panel = ReadPanelValues(s);
    } else if (type == ElementType::Gauge) {
        e.gauge = ReadGaugeValues(s);
    }
    return e;
}

CaptionValues ReadCaptionValues(const IniSection& s)
{
    CaptionValues c;
    c.textRect = s.GetRect("textrect");
    c.font = ReadFont(s);
    c.fontColor = s.GetColor("fontcolor");
    c.activeFontColor = s.GetColor("activefontcolor");
    c.alignment = s.GetAlignment("alignment");
    c.shadow = s.GetFlag("shadow");
    c.shadowColor = s.GetColor("shadowcolor");
    c.activeShadowColor = s.GetColor("activeshadowcolor");
    return c;
}

StdButtonValues ReadStdButtonValues(const IniSection& s)
{
    // The order follows StdButtonValues, with the command second. An unrecognised command reads as
    // Command::Default.
    return {s.GetRect("downrect"),          s.GetCommand("command"),         s.GetRect("restorerect"),
            s.GetRect("restoreactiverect"), s.GetRect("restoredownrect"),    s.GetRect("restoreinactiverect")};
}

MenuItemValues ReadMenuItemValues(const IniSection& s)
{
    MenuItemValues m;
    m.itemLeftOffset = s.GetInteger("itemleftoffset", 0);
    m.itemRightOffset = s.GetInteger("itemrightoffset", 0);
    m.dividerRect = s.GetRect("dividerrect");
    m.dividerLeftOffset = s.GetInteger("dividerleftoffset", 0);
    m.dividerRightOffset = s.GetInteger("dividerrightoffset", 0);
    m.textRect = s.GetRect("textrect");
    m.font = ReadFont(s);
    m.fontColor = s.GetColor("fontcolor");
    m.activeFontColor = s.GetColor("activefontcolor");
    m.unenabledFontColor = s.GetColor("unenabledfontcolor");
    return m;
}

SkinObject ReadObject(const IniSection& s, std::string name, ObjectKind kind)
{
    SkinObject o;
    o.name = std::move(name);
    o.kind = kind;
    o.activePictureIndex = s.GetPictureIndex("activepictureindex");
    o.skinRect = s.GetRect("skinrect");
    o.activeSkinRect = s.GetRect("activeskinrect");
    // The final else covers both MenuItem and MainMenuBarItem, so both read MenuItemValues.
    if (kind == ObjectKind::Caption) {
        o.caption = ReadCaptionValues(s);
    } else if (kind == ObjectKind::StdButton || kind == ObjectKind::MainMenuBarButton) {
        o.button = ReadStdButtonValues(s);
    } else {
        o.menuItem = ReadMenuItemValues(s);
    }
    return o;
}

} // namespace

const gfx::BmpRows* SkinData::LazyPicture::Opened() const
{
    // m_opened is set before the attempt, so a file that fails to open is tried only once. Later
    // calls get the remembered nullptr, and an absent file also gives nullptr.
    if (!m_opened) {
        m_opened = true;
        if (m_file) {
            if (auto rows = gfx::BmpRows::Open(*m_file)) {
                m_rows.emplace(rows.TakeValue());
            }
        }
    }
    return m_rows ? &*m_rows : nullptr;
}

const gfx::Bitmap* SkinData::LazyPicture::Rows(int top, int bottom) const
{
    if (m_whole) {
        return &*m_bitmap;
    }
    // This is set before the file is even opened, so a picture that fails to decode still counts
    // in DecodedPictureCount.
    m_asked = true;
    const gfx::BmpRows* rows = Opened();
    if (!rows) {
        return nullptr;
    }
    const gfx::Size size = rows->GetSize();
    // The bitmap is allocated at full size, unfilled, once, together with one flag byte per row.
    // Later calls fill in rows without reallocating, so earlier returned pointers stay valid.
    if (!m_bitmap) {
        m_bitmap.emplace(size.width, size.height, gfx::Bitmap::Unfilled{});
        m_decodedRows.assign(size_t(size.height), 0);
    }
    // Each run of rows not decoded yet decodes in one go.
    int y = std::max(top, 0);
    const int end = std::min(bottom, size.height);
    bool decoded = false;
    while (y < end) {
        if (m_decodedRows[size_t(y)]) {
            ++y;
            continue;
        }
        int runEnd = y;
        // Rows are marked before Decode runs, and Decode's outcome is not checked, so a row is
        // never decoded twice.
        while (runEnd < end && !m_decodedRows[size_t(runEnd)]) {
            m_decodedRows[size_t(runEnd++)] = 1;
        }
        rows->Decode(*m_bitmap, y, runEnd);
        decoded = true;
        y = runEnd;
    }
    // The whole-picture scan runs only when this call decoded something. Once no row is left at 0,
    // m_whole answers later calls at once and the flags are freed. A picture of zero height never
    // sets m_whole but still returns its empty bitmap.
    if (decoded && std::find(m_decodedRows.begin(), m_decodedRows.end(), uint8_t(0)) == m_decodedRows.end()) {
        m_whole = true;
        m_decodedRows = {};
    }
    return &*m_bitmap;
}

std::optional<gfx::Size> SkinData::LazyPicture::Size() const
{
    // Opens the file to learn its size without decoding rows and without setting m_asked. For this
    // reason FramePictureSize does not count as decoding.
    const gfx::BmpRows* rows = Opened();
    return rows ? std::optional<gfx::Size>(rows->GetSize()) : std::nullopt;
}

// Replacing the whole object also drops the picture owner, every decoded picture and the
// drawn-element cache.
void SkinData::Clear() { *this = SkinData(); }

void SkinData::Load(const std::vector<std::string>& iniLines, StoredPictures pictures)
{
    // The pictures move into shared ownership, and the views below are made from that moved copy,
    // not from the moved-from parameter. The owner passed on then keeps the bytes alive for as
    // long as the skin holds it.
    const auto owner = std::make_shared<const StoredPictures>(std::move(pictures));
    // Turns a present file into a span over its bytes, and an absent one into std::nullopt, which
    // LazyPicture reads as "no picture".
    auto view = [](const std::optional<std::vector<uint8_t>>& file) -> std::optional<std::span<const uint8_t>> {
        return file ? std::optional<std::span<const uint8_t>>(*file) : std::nullopt;
    };
    StoredPictureViews views{view(owner->frame), view(owner->inactiveFrame), view(owner->mask), {}};
    views.active.assign(owner->active.begin(), owner->active.end());
    Load(IniFile::FromLines(iniLines), owner, views);
}

void SkinData::Load(const IniFile& ini, std::shared_ptr<const void> pictureOwner, const StoredPictureViews& pictures)
{
    // Clearing first means that any early return leaves the skin empty, with Loaded() false.
    Clear();
    const IniSection* version = ini.FindSection("VERSION");
    const IniSection* objects = ini.FindSection("SKINOBJECTS");
    const IniSection* controls = ini.FindSection("SKINCONTROLS");
    // [PICTURES] must be present but is never read here. [POPUPWINDOW] and [HINTWINDOW] are
    // optional and read through SectionOrEmpty.
    if (!version || !ini.FindSection("PICTURES") || !ini.FindSection("FORMINFO") || !objects || !controls) {
        return;
    }
    m_version = ReadVersion(*version);
    LoadPictures(std::move(pictureOwner), pictures);
    m_formInfo = ReadFormInfo(SectionOrEmpty(ini, "FORMINFO"));
    m_popupWindow = ReadPopupWindow(SectionOrEmpty(ini, "POPUPWINDOW"));
    m_hintWindow = ReadHintWindow(SectionOrEmpty(ini, "HINTWINDOW"));
    LoadObjects(ini, *objects);
    LoadElements(ini, *controls);
    // Set only after every part has been read.
    m_loaded = true;
}

void SkinData::LoadPictures(std::shared_ptr<const void> owner, const StoredPictureViews& pictures)
{
    m_pictureOwner = std::move(owner);
    // Each picture starts unopened. Nothing is checked or decoded until its first use.
    m_frame = LazyPicture(pictures.frame);
    m_inactiveFrame = LazyPicture(pictures.inactiveFrame);
    m_mask = LazyPicture(pictures.mask);
    m_active.reserve(pictures.active.size());
    for (const auto& file : pictures.active) {
        m_active.emplace_back(file);
    }
}

// A row whose section is missing still makes its object or element, with every value at its default, as a
// lookup of missing keys would give.
void SkinData::LoadObjects(const IniFile& ini, const IniSection& list)
{
    // Rows whose type is not an object word are skipped, so the reserve is an upper bound. A row
    // naming a missing section still makes its object.
    const auto rows = ReadRows(list);
    m_objects.reserve(rows.size());
    for (const auto& [name, type] : rows) {
        if (const auto kind = FindType(kObjectKinds, type)) {
            const IniSection& section = SectionOrEmpty(ini, name);
            m_objects.push_back(ReadObject(section, std::string(name), *kind));
        }
    }
}

void SkinData::LoadElements(const IniFile& ini, const IniSection& list)
{
    // Works the same way as LoadObjects, but over the element words.
    const auto rows = ReadRows(list);
    m_elements.reserve(rows.size());
    for (const auto& [name, type] : rows) {
        if (const auto elementType = FindType(kElementTypes, type)) {
            const IniSection& section = SectionOrEmpty(ini, name);
            m_elements.push_back(ReadElement(section, std::string(name), *elementType));
        }
    }
}

const Element* SkinData::FindElement(std::string_view name) const
{
    // A linear scan with an exact, case-sensitive compare. With duplicate names, the earliest row
    // wins.
    const auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const Element& e) { return e.name == name; });
    return it == m_elements.end() ? nullptr : &*it;
}

const SkinObject* SkinData::FindObject(std::string_view name) const
{
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const SkinObject& o) { return o.name == name; });
    return it == m_objects.end() ? nullptr : &*it;
}

// Get decodes every row on first use and counts the picture as decoded.
const gfx::Bitmap* SkinData::FramePicture() const { return m_frame.Get(); }
std::optional<gfx::Size> SkinData::FramePictureSize() const { return m_frame.Size(); }
const gfx::Bitmap* SkinData::InactiveFramePicture() const { return m_inactiveFrame.Get(); }
const gfx::Bitmap* SkinData::MaskPicture() const { return m_mask.Get(); }

const gfx::Bitmap* SkinData::ActivePicture(int index) const
{
    // The default picture index of -1 fails this check, so an element without a picture gets
    // nullptr.
    if (index < 0 || size_t(index) >= m_active.size()) {
        return nullptr;
    }
    return m_active[size_t(index)].Get();
}

const gfx::Bitmap* SkinData::ActivePicture(int index, gfx::Rect area) const
{
    if (index < 0 || size_t(index) >= m_active.size()) {
        return nullptr;
    }
    // Only rows area.top up to, but not including, area.bottom are guaranteed decoded. Other rows
    // of the returned bitmap may be unfilled.
    return m_active[size_t(index)].Rows(area.top, area.bottom);
}

int SkinData::DecodedPictureCount() const
{
    // Counts pictures whose pixels were asked for, including ones that failed to decode.
    int count = int(m_frame.Decoded()) + int(m_inactiveFrame.Decoded()) + int(m_mask.Decoded());
    for (const LazyPicture& picture : m_active) {
        count += int(picture.Decoded());
    }
    return count;
}

const gfx::Bitmap* SkinData::DrawnElement(const DrawnElementKey& key) const
{
    // A linear search compares every field of the key.
    const auto found = std::find_if(m_drawn.begin(), m_drawn.end(), [&](const Drawn& d) { return d.key == key; });
    if (found == m_drawn.end()) {
        return nullptr;
    }
    // Moves the hit to the front and keeps the others in order: hitting C in [A, B, C] gives [C,
    // A, B]. The returned pointer is to the front entry, which the next cache call may move.
    std::rotate(m_drawn.begin(), found, found + 1);
    return &m_drawn.front().pixels;
}

const gfx::Bitmap& SkinData::KeepDrawnElement(const DrawnElementKey& key, gfx::Bitmap pixels) const
{
    // Any older entry for the same key is removed first, so each key appears at most once.
    std::erase_if(m_drawn, [&](const Drawn& d) { return d.key == key; });
    // Computed in 64 bits so that width times height cannot overflow int.
    const auto count = [](const gfx::Bitmap& b) { return int64_t(b.Width()) * b.Height(); };
    // A bitmap over 65,536 pixels is replaced by an empty bitmap, and that empty bitmap is what
    // gets cached.
    if (count(pixels) > kDrawnElementMaxPixels) {
        pixels = {};
    }
    int64_t total = count(pixels);
    size_t kept = 0;
    // Keeps at most seven earlier entries, most recent first, and stops at the first one that
    // would push the total past 131,072. For example, a new 100x100 (10,000 pixels) followed by
    // entries of 60,000 and 70,000 keeps only the first, since 140,000 exceeds the budget.
    while (kept < m_drawn.size() && kept + 1 < kDrawnElementsCount &&
           total + count(m_drawn[kept].pixels) <= kDrawnElementsPixels) {
        total += count(m_drawn[kept].pixels);
        ++kept;
    }
    m_drawn.resize(kept);
    // The new entry goes to the front, so it is the last to be dropped. The cache never holds more
    // than kDrawnElementsCount entries.
    m_drawn.insert(m_drawn.begin(), Drawn{key, std::move(pixels)});
    return m_drawn.front().pixels;
}

int64_t SkinData::DrawnElementPixels() const
{
    // After each KeepDrawnElement this total is at most kDrawnElementsPixels, because the new
    // entry is itself capped at 65,536 pixels.
    int64_t total = 0;
    for (const Drawn& d : m_drawn) {
        total += int64_t(d.pixels.Width()) * d.pixels.Height();
    }
    return total;
}

} // namespace skin
