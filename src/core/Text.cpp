// UTF-8 <-> wide conversion without the platform; malformed UTF-8 becomes U+FFFD rather than failing.
#include "core/Text.h"

namespace core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// On 16-bit wchar_t a code point above U+FFFF becomes a surrogate pair: U+1F600 less 0x10000 is
// 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. On 32-bit wchar_t every code
// point is pushed unchanged.
void AppendCodePoint(std::wstring& out, char32_t cp)
{
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

// Callers pass only values up to 0x10FFFF with surrogates already replaced, so four bytes always
// suffice. U+00E9 takes the two-byte branch: 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::wstring Utf8ToWide(std::string_view text)
{
    // The smallest code point each sequence length may carry, indexed by its number of
    // continuation bytes; anything below it is an overlong form.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes expected after the lead: 110xxxxx gives 1, 1110xxxx gives 2, 11110xxx
        // gives 3; a stray continuation byte or 0xF8..0xFF gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is invalid, so no byte past the end is read.
        bool valid = extra >= 0 && i + size_t(extra) < text.size();
        // The lead keeps only its payload bits: with 2 continuation bytes the mask is 0x7F >> 3 =
        // 0x0F.
        char32_t cp = extra <= 0 ? lead : lead & (0x7F >> (extra + 1));
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Invalid comes first, so kMinimum is never indexed with -1. Only the lead byte is
        // consumed on failure and the rest is decoded afresh: the bytes E0 41 at the end give
        // U+FFFD, then 'A'.
        if (!valid || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        // A high surrogate joins a following low surrogate into one code point; an unpaired half
        // falls through to the replacement below.
        if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Only A to Z change, so letters outside ASCII keep their case and the result never depends on a
// locale.
wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = AsciiLower(c);
    }
    return out;
}

std::wstring AsciiLower(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = AsciiLower(c);
    }
    return out;
}

namespace {

template <typename View>
bool EqualsIgnoringCase(View a, View b)
{
    // Compared code unit by code unit, so texts of different lengths never match.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }
bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b) { return EqualsIgnoringCase(a, b); }

std::wstring FillMessageInserts(std::wstring_view text, const std::vector<std::wstring>& inserts)
{
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i++];
        // A percent sign that ends the text is kept as it stands.
        if (c != L'%' || i == text.size()) {
            out.push_back(c);
            continue;
        }
        const wchar_t next = text[i];
        // Everything after "%0" is dropped.
        if (next == L'0') {
            break;
        }
        // Any other non-digit after the percent sign is written as itself, apart from the three
        // escapes below.
        if (!isDigit(next)) {
            ++i;
            switch (next) {
            case L'n': out.push_back(L'\n'); break;
            case L'r': out.push_back(L'\r'); break;
            case L't': out.push_back(L'\t'); break;
            default: out.push_back(next); break;
            }
            continue;
        }
        // At most two digits are taken: "%123" gives insert 12 followed by the character '3'.
        size_t number = size_t(next - L'0');
        ++i;
        if (i < text.size() && isDigit(text[i])) {
            number = number * 10 + size_t(text[i++] - L'0');
        }
        // "%1!s!": the format says how the system would print the insert; ours are text already.
        if (i < text.size() && text[i] == L'!') {
            // Without a closing mark nothing is skipped, and the '!' is then written as an
            // ordinary character.
            const size_t close = text.find(L'!', i + 1);
            if (close != std::wstring_view::npos) {
                i = close + 1;
            }
        }
        // The first digit was not 0, so `number` is at least 1 and `number - 1` never wraps; a
        // number past the list writes nothing.
        if (number <= inserts.size()) {
            out += inserts[number - 1];
        }
    }
    return out;
}

} // namespace core
