// The skin definition's INI reader: sections and key=value entries in order, looked up without regard to ASCII
// case, and the typed value forms the skin uses. Portable: depends on gfx geometry and font styles only.
#pragma once

#include "gfx/Canvas.h"
#include "gfx/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace skin {

enum class Alignment { Left, Center, Right };

// A caption button's action; Default is none of the window actions.
enum class Command { Close, Maximize, Minimize, SysMenu, RollUp, Default };

// Value forms. Each parser takes an already trimmed value and returns nothing for anything it does not fully
// accept, so that the caller's default applies.
std::optional<int> ParseInteger(std::string_view text);         // decimal, optional "-", signed 32-bit
std::optional<gfx::Point> ParsePoint(std::string_view text);    // "x,y", non-negative
std::optional<gfx::Rect> ParseRect(std::string_view text);      // "l,t,r,b", non-negative
gfx::FontStyle ParseFontStyle(std::string_view text);           // "fsbold,fsitalic,..."; unknown words ignored
std::optional<Alignment> ParseAlignment(std::string_view text); // "taleftjustify", "tacenter", "tarightjustify"
std::optional<Command> ParseCommand(std::string_view text);     // "cmclose", ..., "cmdefault"

// Views into the text the IniFile owns: valid as long as that file.
struct IniEntry {
    std::string_view key;
    std::string_view value;
    uint32_t keyHash = 0; // of the key in lower case, so that most lookups compare one number per entry
};

class IniSection {
public:
    explicit IniSection(std::string_view name) : m_name(name) {}

    std::string_view Name() const { return m_name; }
    std::span<const IniEntry> Entries() const { return {m_entries, m_count}; }
    // The first entry of that key, as the platform's INI reading finds it; nullptr when missing. A section is
    // searched in order: the skin asks a fixed few keys of each section, so reading stays linear in the text.
    const std::string_view* Find(std::string_view key) const;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInteger(std::string_view key, int fallback) const;
    int GetPictureIndex(std::string_view key) const { return GetInteger(key, -1); }
    uint32_t GetColor(std::string_view key, uint32_t fallback = 0) const; // COLORREF: red in the low byte
    bool GetFlag(std::string_view key) const;                              // set only when the value is 1
    gfx::Point GetPoint(std::string_view key, gfx::Point fallback = {}) const;
    gfx::Rect GetRect(std::string_view key, gfx::Rect fallback = {}) const;
    gfx::FontStyle GetFontStyle(std::string_view key) const;
    Alignment GetAlignment(std::string_view key, Alignment fallback = Alignment::Center) const;
    Command GetCommand(std::string_view key) const;
    std::string GetFontName(std::string_view key) const; // UTF-8; "Arial" when missing or empty
    int GetFontHeight(std::string_view key) const { return GetInteger(key, 14); }

private:
    friend class IniFile;
    std::string_view m_name;
    // The section's entries lie together in the file's one list: its lines follow its header.
    size_t m_begin = 0; // index into the file's list, while reading
    const IniEntry* m_entries = nullptr; // set once the list is complete
    size_t m_count = 0;
};

// Lines are read one by one:
//  - surrounding blanks (space, tab, CR, LF, VT, FF) are trimmed; empty lines and lines starting with ';' are
//    skipped and do not end a section;
//  - "[name]" opens a section; the name is what lies between '[' and the first ']', trimmed; text after the ']'
//    is ignored. A line starting with '[' that has no ']' is ignored entirely (it neither opens a section nor
//    becomes a key);
//  - "key=value" splits at the first '='; key and value are trimmed; an empty key is ignored;
//  - lines without '=' and lines before the first section are ignored.
// NUL bytes are ordinary characters. A UTF-8 byte-order mark at the very start is skipped. Line ends may be
// CRLF, LF or CR. Duplicate sections and keys are kept in order, but lookups find the first.
// The file keeps one copy of the text and every name, key and value is a view into it: reading the stored skin's
// 1,327 lines then costs a handful of allocations rather than several per line. Move-only, so the views stay valid.
class IniFile {
public:
    static IniFile Parse(std::string_view text);
    // Each string is one line, whatever it holds.
    static IniFile FromLines(const std::vector<std::string>& lines);
    // Lines each ended by a line feed (a final line without one is taken too); a carriage return inside a line
    // stays part of it, as with FromLines.
    static IniFile FromLineFeedText(std::string_view text);

    IniFile() = default;
    IniFile(IniFile&&) = default;
    IniFile& operator=(IniFile&&) = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::vector<IniSection>& Sections() const { return m_sections; }
    const IniSection* FindSection(std::string_view name) const;

private:
    struct CaseInsensitiveHash {
        size_t operator()(std::string_view text) const;
    };
    struct CaseInsensitiveEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::string_view Keep(std::string_view text);
    void AddLine(std::string_view line);
    void AddSection(std::string_view name);
    void Finish();

    std::vector<char> m_text; // never reallocated once filled: every view points into it
    std::vector<IniEntry> m_entries; // of all sections, in order
    std::vector<IniSection> m_sections;
    // first section of each name, letter case ignored -> index into m_sections
    std::unordered_map<std::string_view, size_t, CaseInsensitiveHash, CaseInsensitiveEqual> m_firstByName;
};

} // namespace skin
