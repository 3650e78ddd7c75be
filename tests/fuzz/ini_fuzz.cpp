// libFuzzer target for the skin INI reader: any bytes must parse, in linear time, read the same as text and as
// lines, and every typed getter must answer for the keys of every section without crashing. Only the parser:
// loading the lines as a skin and drawing it is ini_draw_fuzz. Links only the portable core.
#include "skin/Ini.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each getter looks its key up from the start of the section, and a section is looked up from the first, so
// reading every key of every section costs the square of their counts: past these many the lookups stop (the
// parse itself still reads everything).
constexpr size_t kKeysReadPerSection = 8;
constexpr size_t kSectionsLookedUp = 32;

void ReadEveryForm(const skin::IniSection& section, std::string_view key)
{
    volatile unsigned sink = 0;
    sink = sink ^ unsigned(section.GetInteger(key, 7));
    sink = sink ^ section.GetColor(key);
    sink = sink ^ unsigned(section.GetFlag(key));
    sink = sink ^ unsigned(section.GetPoint(key).x);
    sink = sink ^ unsigned(section.GetRect(key).Width());
    sink = sink ^ unsigned(section.GetFontStyle(key));
    sink = sink ^ unsigned(section.GetAlignment(key));
    sink = sink ^ unsigned(section.GetCommand(key));
    sink = sink ^ unsigned(section.GetFontName(key).size());
    sink = sink ^ unsigned(section.GetFontHeight(key));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const skin::IniFile ini = skin::IniFile::Parse(text);
    const auto& sections = ini.Sections();
    for (size_t s = 0; s < std::min(sections.size(), kSectionsLookedUp); ++s) {
        const skin::IniSection& section = sections[s];
        if (ini.FindSection(section.Name()) == nullptr) {
            __builtin_trap(); // every section name must find a section
        }
        const auto entries = section.Entries();
        for (size_t i = 0; i < std::min(entries.size(), kKeysReadPerSection); ++i) {
            ReadEveryForm(section, entries[i].key);
        }
    }
    // The same bytes as a list of lines, split at LF only, so that stray CRs reach the reader inside lines.
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Lines ended by line feeds read as the same lines one by one.
    const skin::IniFile byLines = skin::IniFile::FromLines(lines);
    const skin::IniFile byText = skin::IniFile::FromLineFeedText(text);
    if (byLines.Sections().size() != byText.Sections().size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < byLines.Sections().size(); ++i) {
        const auto& a = byLines.Sections()[i];
        const auto& b = byText.Sections()[i];
        if (a.Name() != b.Name() || a.Entries().size() != b.Entries().size()) {
            __builtin_trap();
        }
        for (size_t j = 0; j < a.Entries().size(); ++j) {
            if (a.Entries()[j].key != b.Entries()[j].key || a.Entries()[j].value != b.Entries()[j].value) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
