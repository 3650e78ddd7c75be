// The skin definition's INI reader and its value forms. Linear in the input: every line is looked at once,
// sections are found through a hash map and keys by a scan of their section's hashes. Portable: no platform headers.
#include "skin/Ini.h"

#include "core/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace skin {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Space, tab, CR, LF, VT, FF.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the same text; text that is all blanks gives an empty view.
std::string_view Trim(std::string_view text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsBlank(text[first])) {
        ++first;
    }
    while (end > first && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

std::string_view SkipBom(std::string_view text)
{
    // Only one leading mark is removed, and only at the very start of the text.
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

// Splits "a,b,c" into exactly N trimmed parts; false when the count differs.
template <size_t N>
bool SplitCommas(std::string_view text, std::array<std::string_view, N>& parts)
{
    // The count is checked before storing, so the array is never overrun. With N 2, "1,2,3" fails
    // on its third part, "1" fails at its end, and an empty text is one empty part.
    size_t index = 0;
    while (true) {
        const size_t comma = text.find(',');
        if (index == N) {
            return false;
        }
        parts[index++] = Trim(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return index == N;
        }
        text.remove_prefix(comma + 1);
    }
}

// One bad part rejects the whole list. ParseInteger accepts no plus sign, inner blanks or empty
// parts, and a negative value fails here too; "-0" parses to 0 and passes.
template <size_t N>
std::optional<std::array<int, N>> ParseNonNegativeList(std::string_view text)
{
    std::array<std::string_view, N> parts;
    if (!SplitCommas(text, parts)) {
        return std::nullopt;
    }
    std::array<int, N> values{};
    for (size_t i = 0; i < N; ++i) {
        const auto value = ParseInteger(parts[i]);
        if (!value || *value < 0) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

// FNV-1a over the bytes in ASCII lower case.
uint32_t HashIgnoringCase(std::string_view text)
{
    // Lowering before hashing makes "Key" and "KEY" hash alike, which Find and the section map
    // rely on. The unsigned multiply wraps modulo 2^32.
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<uint8_t>(core::AsciiLower(c))) * 16777619u;
    }
    return hash;
}

} // namespace

// No trimming and no plus sign; a lone "-" fails. "-2147483648" gives a magnitude of 2^31 and the
// most negative int, while "2147483648" passes the digit loop but fails the INT32_MAX test.
std::optional<int> ParseInteger(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 for the most negative value; anything larger is out of range.
    constexpr int64_t kLimit = int64_t(1) << 31;
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked per digit, so a long run of digits stops before the 64-bit magnitude could
        // overflow.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<gfx::Point> ParsePoint(std::string_view text)
{
    const auto v = ParseNonNegativeList<2>(text);
    if (!v) {
        return std::nullopt;
    }
    return gfx::Point{(*v)[0], (*v)[1]};
}

std::optional<gfx::Rect> ParseRect(std::string_view text)
{
    // The four values are kept as given; nothing orders left against right or top against bottom.
    const auto v = ParseNonNegativeList<4>(text);
    if (!v) {
        return std::nullopt;
    }
    return gfx::Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

gfx::FontStyle ParseFontStyle(std::string_view text)
{
    struct Word {
        std::string_view name;
        gfx::FontStyle style;
    };
    static constexpr Word kWords[] = {{"fsbold", gfx::FontStyle::Bold},
                                      {"fsitalic", gfx::FontStyle::Italic},
                                      {"fsunderline", gfx::FontStyle::Underline},
                                      {"fsstrikeout", gfx::FontStyle::StrikeOut}};
    // Words are OR-ed together, so repeats are harmless and unknown or empty words are skipped.
    // "fsBold,,fsItalic" gives bold and italic, and an empty text gives Regular.
    gfx::FontStyle style = gfx::FontStyle::Regular;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view word = Trim(text.substr(0, comma));
        for (const Word& w : kWords) {
            if (core::EqualsIgnoreAsciiCase(word, w.name)) {
                style = style | w.style;
            }
        }
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return style;
}

std::optional<Alignment> ParseAlignment(std::string_view text)
{
    // The whole text is compared with no trimming here; values arrive already trimmed by AddLine.
    if (core::EqualsIgnoreAsciiCase(text, "taleftjustify")) {
        return Alignment::Left;
    }
    if (core::EqualsIgnoreAsciiCase(text, "tacenter")) {
        return Alignment::Center;
    }
    if (core::EqualsIgnoreAsciiCase(text, "tarightjustify")) {
        return Alignment::Right;
    }
    return std::nullopt;
}

std::optional<Command> ParseCommand(std::string_view text)
{
    struct Word {
        std::string_view name;
        Command command;
    };
    static constexpr Word kWords[] = {{"cmclose", Command::Close},     {"cmmaximize", Command::Maximize},
                                      {"cmminimize", Command::Minimize}, {"cmsysmenu", Command::SysMenu},
                                      {"cmrollup", Command::RollUp},   {"cmdefault", Command::Default}};
    for (const Word& w : kWords) {
        if (core::EqualsIgnoreAsciiCase(text, w.name)) {
            return w.command;
        }
    }
    return std::nullopt;
}

const std::string_view* IniSection::Find(std::string_view key) const
{
    // The hash is a cheap filter, and the full comparison settles collisions. Entries are scanned
    // in file order, so the first of duplicate keys wins.
    const uint32_t hash = HashIgnoringCase(key);
    for (const IniEntry& entry : Entries()) {
        if (entry.keyHash == hash && core::EqualsIgnoreAsciiCase(entry.key, key)) {
            return &entry.value;
        }
    }
    return nullptr;
}

std::string IniSection::GetString(std::string_view key, std::string_view fallback) const
{
    const std::string_view* value = Find(key);
    return std::string(value ? *value : fallback);
}

int IniSection::GetInteger(std::string_view key, int fallback) const
{
    const std::string_view* value = Find(key);
    // A present but malformed value also falls back.
    return value ? ParseInteger(*value).value_or(fallback) : fallback;
}

uint32_t IniSection::GetColor(std::string_view key, uint32_t fallback) const
{
    const std::string_view* value = Find(key);
    const auto number = value ? ParseInteger(*value) : std::nullopt;
    // Negative numbers wrap: -1 becomes 0xFFFFFFFF.
    return number ? static_cast<uint32_t>(*number) : fallback;
}

// Only exactly 1 is set; "2", "yes" or a malformed value count as unset.
bool IniSection::GetFlag(std::string_view key) const { return GetInteger(key, 0) == 1; }

gfx::Point IniSection::GetPoint(std::string_view key, gfx::Point fallback) const
{
    const std::string_view* value = Find(key);
    return value ? ParsePoint(*value).value_or(fallback) : fallback;
}

gfx::Rect IniSection::GetRect(std::string_view key, gfx::Rect fallback) const
{
    const std::string_view* value = Find(key);
    return value ? ParseRect(*value).value_or(fallback) : fallback;
}

gfx::FontStyle IniSection::GetFontStyle(std::string_view key) const
{
    const std::string_view* value = Find(key);
    return value ? ParseFontStyle(*value) : gfx::FontStyle::Regular;
}

Alignment IniSection::GetAlignment(std::string_view key, Alignment fallback) const
{
    const std::string_view* value = Find(key);
    return value ? ParseAlignment(*value).value_or(fallback) : fallback;
}

Command IniSection::GetCommand(std::string_view key) const
{
    const std::string_view* value = Find(key);
    return value ? ParseCommand(*value).value_or(Command::Default) : Command::Default;
}

std::string IniSection::GetFontName(std::string_view key) const
{
    const std::string_view* value = Find(key);
    // An empty value falls back to the same font as a missing one.
    return value && !value->empty() ? std::string(*value) : std::string("Arial");
}

// Keys equal under EqualsIgnoreAsciiCase hash alike, as the map needs.
size_t IniFile::CaseInsensitiveHash::operator()(std::string_view text) const { return HashIgnoringCase(text); }

bool IniFile::CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const
{
    return core::EqualsIgnoreAsciiCase(a, b);
}

// Appends to the text; the caller has reserved room for all of it, so earlier views stay valid.
std::string_view IniFile::Keep(std::string_view text)
{
    const size_t at = m_text.size();
    m_text.insert(m_text.end(), text.begin(), text.end());
    return {m_text.data() + at, text.size()};
}

IniFile IniFile::Parse(std::string_view source)
{
    IniFile ini;
    // Reserving the whole source keeps Keep from reallocating, so every line, key and value view
    // into m_text stays valid.
    ini.m_text.reserve(source.size());
    std::string_view text = ini.Keep(SkipBom(source));
    // The reserve is only a hint: with CR-only line ends it undercounts. That is harmless, because
    // sections point into m_entries only after Finish.
    ini.m_entries.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        // Lines end at CR, LF or CRLF, and a CRLF is consumed as one break. So "a\r\nb" is two
        // lines, while "a\r\rb" also gives an empty line between, which AddLine drops.
        const size_t end = text.find_first_of("\r\n");
        ini.AddLine(text.substr(0, end));
        // A last line without a break is still added; text ending in a break simply ends the loop.
        if (end == std::string_view::npos) {
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    ini.Finish();
    return ini;
}

IniFile IniFile::FromLines(const std::vector<std::string>& lines)
{
    IniFile ini;
    size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size();
    }
    ini.m_text.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each string is one line, and only the first has its mark stripped; the reserved total
        // covers every Keep.
        ini.AddLine(ini.Keep(i == 0 ? SkipBom(lines[i]) : std::string_view(lines[i])));
    }
    ini.Finish();
    return ini;
}

IniFile IniFile::FromLineFeedText(std::string_view source)
{
    IniFile ini;
    ini.m_text.reserve(source.size());
    std::string_view text = ini.Keep(SkipBom(source));
    ini.m_entries.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        // Only LF splits lines; a CR left at a line's end is removed by Trim, since IsBlank counts
        // CR.
        const size_t end = text.find('\n');
        ini.AddLine(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    ini.Finish();
    return ini;
}

void IniFile::Finish()
{
    for (IniSection& section : m_sections) {
        // This must run after the last AddLine, because m_entries may reallocate while lines are
        // added.
        section.m_entries = m_entries.data() + section.m_begin;
    }
}

const IniSection* IniFile::FindSection(std::string_view name) const
{
    // The lookup ignores case. A repeated section name finds its first section; later ones are
    // stored but cannot be reached by name.
    const auto it = m_firstByName.find(name);
    return it == m_firstByName.end() ? nullptr : &m_sections[it->second];
}

void IniFile::AddLine(std::string_view line)
{
    line = Trim(line);
    // Only a leading ';' marks a comment, so a ';' after a value stays part of the value.
    if (line.empty() || line.front() == ';') {
        return;
    }
    if (line.front() == '[') {
        // A '[' with no ']' is dropped without starting a section, so the keys after it join the
        // previous section; text after ']' is ignored.
        const size_t close = line.find(']');
        if (close != std::string_view::npos) {
            AddSection(Trim(line.substr(1, close - 1)));
        }
        return;
    }
    // The line splits at its first '=', so a value may contain more. Keys before any section and
    // lines without '=' are dropped; an empty value is kept.
    const size_t equals = line.find('=');
    if (m_sections.empty() || equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    if (!key.empty()) {
        m_entries.push_back({key, Trim(line.substr(equals + 1)), HashIgnoringCase(key)});
        // Entries are appended in file order and each section begins at the entry count when it
        // opened, so a section's entries are contiguous.
        ++m_sections.back().m_count;
    }
}

void IniFile::AddSection(std::string_view name)
{
    // Try_emplace keeps the first index for a repeated name.
    m_firstByName.try_emplace(name, m_sections.size());
    m_sections.emplace_back(name).m_begin = m_entries.size();
}

} // namespace skin
