// A small recursive-descent parser for form descriptions; it bounds nesting and never reads past the text.
#include "ui/FormDescription.h"

#include "core/Pack.h"
#include "core/Text.h"

#include <cctype>
#include <limits>

namespace ui {
namespace {

// The root object is depth 0 and depth 32 is still accepted, so at most 33 levels of objects
// parse; a 34th level fails rather than deepening the recursion further.
constexpr int kMaxDepth = 32;

// Encodes the code point itself: a 16-bit wchar_t would cut codes above U+FFFF short.
void AppendUtf8(std::string& out, uint32_t code)
{
    // Codes from U+D800 to U+DFFF would otherwise be written as three-byte forms that UTF-8
    // decoders reject, so they become U+FFFD instead.
    if (code >= 0xD800 && code < 0xE000) {
        code = 0xFFFD; // a lone surrogate is no character
    }
    // The code's range picks how many bytes to write. For example, 0xE9 takes the two-byte branch:
    // 0xC0 | (0xE9 >> 6) is C3, then 0x80 | 0x29 is A9.
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        // This four-byte branch is reached only for codes from 0x10000 up to the 0x10FFFF that
        // ParseUtf8 allows.
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Reads the text in one forward pass. m_pos never passes m_text.size(), and m_line follows the
// line feeds crossed, so errors can name a line.
class Parser {
public:
    // Only a view of the text is held. The tree it builds owns copies of every name and value, so
    // the text need only outlive the call.
    explicit Parser(std::string_view text) : m_text(text) {}

    // Parses exactly one top-level object. ParseObject's failures already carry their line, so
    // only the message is passed on.
    core::Result<ObjectDescription> ParseRoot()
    {
        ObjectDescription root;
        if (auto status = ParseObject(root, 0); !status) {
            return core::Error{status.ErrorMessage()};
        }
        SkipSpace();
        // Only white space may follow the root's 'end'. A second root object is rejected here.
        if (m_pos != m_text.size()) {
            return Fail("text after the last 'end'");
        }
        return root;
    }

private:
    // Every parse error starts with the line being read when it was found.
    core::Error Fail(const std::string& what) const
    {
        return core::Error{"Form description line " + std::to_string(m_line) + ": " + what};
    }

    // This is the main place, besides the hex loop in ParseBinary, where line feeds are counted.
    // Strings may not contain a line feed, and carried bytes are skipped uncounted.
    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            if (m_text[m_pos] == '\n') {
                ++m_line;
            }
            ++m_pos;
        }
    }

    // The dot lets dotted property names such as Font.Height, and dotted identifiers, come back as
    // one word.
    static bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

    // Returns an empty view, not an error, when no word character follows. Each caller decides
    // what that means.
    std::string_view Word()
    {
        SkipSpace();
        const size_t start = m_pos;
        while (m_pos < m_text.size() && IsWordChar(m_text[m_pos])) {
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    // Skips white space first, so "Name :" and "Name:" parse alike. The character is consumed only
    // when it matches.
    bool Expect(char c)
    {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Like Expect, but the character is left in place for the caller.
    bool Peek(char c)
    {
        SkipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    // Reads "object Name: Class", then properties and child objects in any mix until 'end'.
    // Children are kept in the order they were written.
    core::Status ParseObject(ObjectDescription& object, int depth)
    {
        // The depth check comes before any reading, so a too-deep object fails at its own 'object'
        // keyword.
        if (depth > kMaxDepth) {
            return Fail("objects nested too deeply");
        }
        if (Word() != "object") {
            return Fail("'object' expected");
        }
        // The name and the class are words, so neither may contain spaces or quotes.
        const std::string_view name = Word();
        if (name.empty() || !Expect(':')) {
            return Fail("object name and ':' expected");
        }
        object.name = core::Utf8ToWide(name);
        object.className = std::string(Word());
        if (object.className.empty()) {
            return Fail("class name expected");
        }
        for (;;) {
            SkipSpace();
            // The position and line are saved so that a nested 'object' can be un-read. The
            // recursive ParseObject then reads the keyword itself.
            const size_t save = m_pos;
            const int saveLine = m_line;
            const std::string_view word = Word();
            if (word.empty()) {
                return Fail("property, 'object' or 'end' expected");
            }
            if (word == "end") {
                return core::Success();
            }
            // The child is added to the vector before it is parsed. On failure it stays
            // half-filled, but the whole parse fails anyway.
            if (word == "object") {
                m_pos = save;
                m_line = saveLine;
                object.children.emplace_back();
                if (auto status = ParseObject(object.children.back(), depth + 1); !status) {
                    return status;
                }
                continue;
            }
            // Each property records the line of its name for later error reports. The value is
            // filled in below.
            PropertyDescription property{std::string(word), {}, m_line};
            if (!Expect('=')) {
                return Fail("'=' expected after " + property.name);
            }
            if (auto status = ParseValue(property.value); !status) {
                return status;
            }
            object.properties.push_back(std::move(property));
        }
    }

    // The first character chooses the kind: a quote or # for String, a minus sign or digit for
    // Integer, then [ for Set, ( for List and { for Binary. Anything else is read as an identifier
    // word.
    core::Status ParseValue(PropertyValue& value)
    {
        SkipSpace();
        if (m_pos >= m_text.size()) {
            return Fail("value expected");
        }
        // No white space is skipped after this point, so each sub-parser starts on its opening
        // character.
        const char c = m_text[m_pos];
        if (c == '\'' || c == '#') {
            value.kind = PropertyValue::Kind::String;
            return ParseString(value.text);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            value.kind = PropertyValue::Kind::Integer;
            return ParseInteger(value.integer);
        }
        if (c == '[') {
            value.kind = PropertyValue::Kind::Set;
            return ParseSet(value.items);
        }
        if (c == '(') {
            value.kind = PropertyValue::Kind::List;
            return ParseList(value.lines, value.lineText);
        }
        if (c == '{') {
            value.kind = PropertyValue::Kind::Binary;
            return ParseBinary(value.bytes);
        }
        // A word starting with a digit never reaches here, because it was taken as an integer
        // above.
        const std::string_view word = Word();
        if (word.empty()) {
            return Fail("value expected");
        }
        value.kind = PropertyValue::Kind::Identifier;
        value.text = core::Utf8ToWide(word);
        return core::Success();
    }

    // Reads an optional minus sign and then decimal digits. The magnitude may be at most
    // 0xFFFFFFFF, so both signed and unsigned 32-bit values fit, for example -1 and 4294967295.
    core::Status ParseInteger(int64_t& out)
    {
        bool negative = Expect('-');
        const size_t start = m_pos;
        int64_t v = 0;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            v = v * 10 + (m_text[m_pos] - '0');
            // The check runs after each digit, so v never goes far past 32 bits and cannot
            // overflow int64_t. For example, "4294967296" fails on its last digit.
            if (v > 0xFFFFFFFFll) {
                return Fail("integer out of range");
            }
            ++m_pos;
        }
        if (m_pos == start) {
            return Fail("digits expected");
        }
        // A lone "-" fails above with "digits expected", because no digit moved m_pos.
        out = negative ? -v : v;
        return core::Success();
    }

    // Appends to out rather than replacing it.
    core::Status ParseString(std::wstring& out)
    {
        std::string utf8;
        if (auto status = ParseUtf8(utf8); !status) {
            return status;
        }
        out += core::Utf8ToWide(utf8);
        return core::Success();
    }

    // 'abc' #123 'def': quoted UTF-8 runs and character codes, concatenated.
    core::Status ParseUtf8(std::string& utf8)
    {
        for (;;) {
            // A quoted run must close on the same line. A doubled quote inside it stands for one
            // quote, so 'it''s' gives it's.
            if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                ++m_pos;
                for (;;) {
                    // A run up to the next quote goes in at once: the stored skin's definition is 1,327 lines.
                    size_t stop = m_pos;
                    while (stop < m_text.size() && m_text[stop] != '\'' && m_text[stop] != '\n') {
                        ++stop;
                    }
                    if (stop == m_text.size() || m_text[stop] == '\n') {
                        return Fail("unterminated string");
                    }
                    utf8.append(m_text.substr(m_pos, stop - m_pos));
                    m_pos = stop;
                    // A quote followed by another quote is kept as a quote and the run goes on.
                    // Otherwise the quote ends the run.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                        utf8.push_back('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
            } else if (m_pos < m_text.size() && m_text[m_pos] == '#') {
                // After #, ParseInteger reads the code. The range check below needs the full
                // int64_t value it returns.
                ++m_pos;
                int64_t code = 0;
                if (auto status = ParseInteger(code); !status) {
                    return status;
                }
                // Codes above the Unicode maximum are rejected here, while surrogate codes are let
                // through and replaced in AppendUtf8.
                if (code < 0 || code > 0x10FFFF) {
                    return Fail("character code out of range");
                }
                AppendUtf8(utf8, static_cast<uint32_t>(code));
            } else {
                break;
            }
        }
        return core::Success();
    }

    // ParseValue has already seen the '['. [] gives an empty set, and a trailing comma fails as a
    // missing element.
    core::Status ParseSet(std::vector<std::wstring>& items)
    {
        Expect('[');
        if (Expect(']')) {
            return core::Success();
        }
        // Elements are bare words, so a quoted string inside a set is not accepted.
        do {
            const std::string_view word = Word();
            if (word.empty()) {
                return Fail("set element expected");
            }
            items.push_back(core::Utf8ToWide(word));
        } while (Expect(','));
        return Expect(']') ? core::Success() : core::Status(Fail("']' expected"));
    }

    // The lines stay UTF-8: a list is mostly text that is read as UTF-8 again (the skin definition).
    core::Status ParseList(std::vector<std::string>& items, std::string& carried)
    {
        // A list is filled either as separate lines or as one carried text, never both. ListLines
        // hides which one was used.
        Expect('(');
        // Peek skips white space, so "( @..." is accepted here, unlike in binary values.
        if (Peek('@')) {
            return ParseCarriedList(carried);
        }
        while (!Expect(')')) {
            SkipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '\'' && m_text[m_pos] != '#')) {
                return Fail("string or ')' expected in list");
            }
            items.emplace_back();
            if (auto status = ParseUtf8(items.back()); !status) {
                return status;
            }
        }
        return core::Success();
    }

    // Returns -1 for any character that is not a hex digit, and either letter case is accepted.
    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        c = core::AsciiLower(c);
        return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    }

    // (@N:<lines>) or (@zM,N:<packed lines>): the lines carried raw or packed, each ended by a line feed. The
    // stored skin's definition, 1,327 lines, is a fifth of its size packed, needs no unquoting and is kept as
    // one text: its reader splits it into lines anyway.
    core::Status ParseCarriedList(std::string& text)
    {
        if (auto status = ParseRawBinary(text); !status) {
            return status;
        }
        // The ')' must follow the carried bytes directly, because no white space is skipped here.
        if (m_pos >= m_text.size() || m_text[m_pos] != ')') {
            return Fail("')' expected after carried lines");
        }
        ++m_pos;
        // An empty carried text is allowed. Otherwise the last byte must be a line feed, which
        // ListLines relies on to end its loop.
        if (!text.empty() && text.back() != '\n') {
            return Fail("carried lines must each end with a line feed");
        }
        return core::Success();
    }

    // Decimal digits; a length too large for any text stays too large rather than wrapping around.
    size_t ReadLength()
    {
        // If length is at or below kLimit, then length * 10 + 9 cannot overflow. Once above it,
        // the value stops growing and later fails the bounds check against the text.
        constexpr size_t kLimit = std::numeric_limits<size_t>::max() / 10 - 9;
        size_t length = 0;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            // Digits past the limit are still read, so m_pos lands after the whole number.
            length = length > kLimit ? length : length * 10 + size_t(m_text[m_pos] - '0');
            ++m_pos;
        }
        return length;
    }

    // {@N:<N raw bytes>} carries a block as it is, and {@zM,N:<N bytes>} packed (core/Pack) to N bytes from M:
    // a large block (the stored skin's pictures) then costs a copy or an unpacking rather than a hex decode, and
    // its packed form keeps the program small. Line ends inside the bytes are not lines of the text.
    template <typename Bytes> // std::vector<uint8_t> or std::string
    core::Status ParseRawBinary(Bytes& bytes)
    {
        ++m_pos; // '@'
        // The caller has already checked that m_pos is on '@'. With 'z', two lengths follow: the
        // unpacked size M, then the carried size N.
        const bool packed = m_pos < m_text.size() && m_text[m_pos] == 'z';
        size_t unpackedLength = 0;
        if (packed) {
            ++m_pos;
            const size_t start = m_pos;
            unpackedLength = ReadLength();
            if (m_pos == start || m_pos >= m_text.size() || m_text[m_pos] != ',') {
                return Fail("packed binary value needs its two lengths");
            }
            ++m_pos;
        }
        const size_t start = m_pos;
        const size_t length = ReadLength();
        if (m_pos == start || m_pos >= m_text.size() || m_text[m_pos] != ':') {
            return Fail("raw binary value needs its length and ':'");
        }
        ++m_pos;
        // Written as a subtraction so that a huge length cannot wrap m_pos + length around. m_pos
        // is already within the text here.
        if (length > m_text.size() - m_pos) {
            return Fail("raw binary value runs past the end of the text");
        }
        // Bytes is either a vector of bytes or a std::string. Both take a byte range in assign and
        // expose data(), so one body serves both.
        const auto* data = reinterpret_cast<const uint8_t*>(m_text.data() + m_pos);
        if (!packed) {
            bytes.assign(data, data + length);
        } else if (unpackedLength / 256 > length) {
            return Fail("packed binary value claims more than its bytes can hold");
        } else {
            // The output is sized to the claimed length first. UnpackInto then fills that buffer,
            // and its error message is passed on with the line prefix.
            bytes.resize(unpackedLength);
            auto unpacked = core::UnpackInto({data, length}, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
            if (!unpacked) {
                return Fail(unpacked.ErrorMessage());
            }
        }
        // Line feeds inside the skipped bytes are not counted, so later line numbers count only
        // the lines outside carried blocks.
        m_pos += length;
        return core::Success();
    }

    // The '@' must follow '{' directly, because Expect skips white space only before the brace.
    core::Status ParseBinary(std::vector<uint8_t>& bytes)
    {
        Expect('{');
        // Like the other sub-parsers, this one appends to the vector it is given rather than
        // clearing it.
        if (m_pos < m_text.size() && m_text[m_pos] == '@') {
            if (auto status = ParseRawBinary(bytes); !status) {
                return status;
            }
            if (m_pos >= m_text.size() || m_text[m_pos] != '}') {
                return Fail("'}' expected after a raw binary value");
            }
            ++m_pos;
            return core::Success();
        }
        // high holds the first digit of a pair, or -1 between pairs. White space and line feeds
        // may appear between any two digits.
        int high = -1;
        while (m_pos < m_text.size() && m_text[m_pos] != '}') {
            const char c = m_text[m_pos++];
            if (c == '\n') {
                ++m_line;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                continue;
            }
            const int digit = HexDigit(c);
            if (digit < 0) {
                return Fail("hex digit expected in binary value");
            }
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
                high = -1;
            }
        }
        // An odd number of digits, or text that ends before the closing '}', both fail here.
        if (high >= 0 || !Expect('}')) {
            return Fail("unterminated or odd-length binary value");
        }
        return core::Success();
    }

    // Views into this text are used only while parsing; everything kept in the tree is copied out
    // of it.
    std::string_view m_text;
    size_t m_pos = 0;
    // Lines start at 1, matching the line numbers stored in PropertyDescription.
    int m_line = 1;
};

} // namespace

// Lists parsed as separate strings are returned as they are. A carried text is split at each line
// feed, and the line feeds are dropped.
std::vector<std::string> ListLines(const PropertyValue& value)
{
    if (value.lineText.empty()) {
        return value.lines;
    }
    std::vector<std::string> lines;
    const std::string_view text = value.lineText;
    // Every carried line ends with a line feed, which ParseCarriedList checks, so find always
    // succeeds here. For example, "a\nb\n" gives "a" and "b".
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A new Parser is used for each call, so no state carries over from one text to the next.
core::Result<ObjectDescription> ParseFormDescription(std::string_view text)
{
    return Parser(text).ParseRoot();
}

} // namespace ui
