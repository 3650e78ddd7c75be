// Form descriptions: the text that lists a window's components in creation order with their properties and
// the names of the handlers bound to their events. This file only parses the text into a tree; ui/Reader
// turns the tree into live components. Portable.
#pragma once

#include "core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct PropertyValue {
    enum class Kind { Integer, String, Identifier, Set, List, Binary };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    std::wstring text;               // String, Identifier
    std::vector<std::wstring> items; // Set (identifiers)
    std::vector<std::string> lines;  // List written as strings (UTF-8)
    // A description's values are applied once, so a component that keeps a large block (the stored skin's
    // definition and pictures) may take it over instead of copying it; hence mutable.
    mutable std::string lineText;    // List carried as one text, each line ended by a line feed; `lines` empty
    mutable std::vector<uint8_t> bytes; // Binary
};

// A list's lines, however it was written.
std::vector<std::string> ListLines(const PropertyValue& value);

struct PropertyDescription {
    std::string name; // dotted, e.g. "Font.Height"
    PropertyValue value;
    int line = 0;
};

struct ObjectDescription {
    std::wstring name;
    std::string className;
    std::vector<PropertyDescription> properties;
    std::vector<ObjectDescription> children;
};

// Syntax:
//   object Name: TClass            (nested objects are the components a window or a panel contains)
//     Prop = 12 | -12 | 'text' | 'it''s' #20320 'more' | Ident | [a, b] | ( 'line' 'line' ) | { 0A1B... }
//          | {@N:<N raw bytes>} | {@zM,N:<N bytes packed from M>} | (@N:<lines>) | (@zM,N:<packed lines>)
//   end
// Strings are UTF-8 in quotes; #n adds the character with code n. A binary value is hex text, N bytes carried
// raw, or N bytes that unpack (core/Pack) to M; a list carried so holds its lines each ended by a line feed.
// Line ends inside carried bytes are not lines of the text. Carried lines are kept as they came (lineText).
core::Result<ObjectDescription> ParseFormDescription(std::string_view text);

} // namespace ui
