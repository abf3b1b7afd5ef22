// CP932 byte lengths, code order and the full-width upper-case mapping, worked out on UTF-8
// text per character, without the process locale.
#include "platform/cp932.h"

#include "platform/cp932_utf8.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tessaly::cp932 {
namespace {

using detail::decode_utf8;
using detail::Utf8Char;

// A character's CP932 form: `count` bytes (1 or 2), or 0 when CP932 lacks the character.
struct Form {
    std::uint8_t count = 0;
    std::uint8_t bytes[2] = {0, 0};
};

bool is_single_byte(char32_t code) {
    return code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F);
}

// Given a code point, we return its CP932 form. ASCII and half-width katakana are fixed; every
// other character asks the codec once and is remembered, so long lists cost one conversion per
// distinct character rather than one per character.
Form form_of(char32_t code) {
    if (code < 0x80) return {1, {static_cast<std::uint8_t>(code), 0}};
    if (code >= 0xFF61 && code <= 0xFF9F)
        return {1, {static_cast<std::uint8_t>(code - 0xFF61 + 0xA1), 0}};
    static std::mutex mutex;
    static std::unordered_map<char32_t, Form> cache;
    {
        const std::lock_guard lock(mutex);
        if (const auto it = cache.find(code); it != cache.end()) return it->second;
    }
    std::string utf8;
    detail::append_utf8(utf8, code);
    Form form;
    if (const auto bytes = from_utf8(utf8); bytes && (bytes->size() == 1 || bytes->size() == 2)) {
        form.count = static_cast<std::uint8_t>(bytes->size());
        for (std::size_t i = 0; i < bytes->size(); ++i)
            form.bytes[i] = static_cast<std::uint8_t>((*bytes)[i]);
    }
    const std::lock_guard lock(mutex);
    cache.emplace(code, form);
    return form;
}

bool has_form(char32_t code) {
    return form_of(code).count != 0;
}

// Steps through UTF-8 text as the units that `compare` orders: the unsigned CP932 bytes of each
// character (0-0xFF), then 0x100 + code point for a character CP932 lacks, then, after all of
// those, 0x110100 + byte for a byte that is not UTF-8.
class UnitReader {
  public:
    explicit UnitReader(std::string_view text) : text_(text) {}

    /// The next unit, or -1 at the end of the text.
    std::int64_t next() {
        if (pending_ >= 0) {
            const std::int64_t unit = pending_;
            pending_ = -1;
            return unit;
        }
        if (text_.empty()) return -1;
        const Utf8Char c = decode_utf8(text_);
        const auto first = static_cast<unsigned char>(text_.front());
        text_.remove_prefix(c.length);
        if (!c.valid) return 0x110100 + static_cast<std::int64_t>(first);
        const Form form = form_of(c.code);
        if (form.count == 0) return 0x100 + static_cast<std::int64_t>(c.code);
        if (form.count == 2) pending_ = form.bytes[1];
        return form.bytes[0];
    }

  private:
    std::string_view text_;
    std::int64_t pending_ = -1;
};

// One character of the text being mapped: its code point, or its single raw byte when the text
// is not UTF-8 there (passed through as it is), and its CP932 width for cutting the pieces.
struct Item {
    char32_t code = 0;
    std::string_view raw;
    bool valid = false;
    bool single = false;
};

// Full-width forms of U+FF61-U+FF9F (｡ to ﾟ), in order.
constexpr char16_t kKatakana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
static_assert(sizeof(kKatakana) / sizeof(kKatakana[0]) == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kVoicedMark = 0xFF9E;
constexpr char32_t kSemiVoicedMark = 0xFF9F;

// Given a half-width kana and the half-width mark after it, we return the one full-width kana
// they make (ｶﾞ → ガ, ｳﾞ → ヴ, ﾊﾟ → パ), or 0 when they make none in CP932.
char32_t combine(char32_t kana, char32_t mark) {
    const bool ka_to_to = kana >= 0xFF76 && kana <= 0xFF84; // ｶ-ﾄ: ガ-ド
    const bool ha_to_ho = kana >= 0xFF8A && kana <= 0xFF8E; // ﾊ-ﾎ: バ-ボ, パ-ポ
    if (mark == kVoicedMark) {
        if (kana == 0xFF73) // ｳ
            return U'ヴ';
        if (ka_to_to || ha_to_ho) return kKatakana[kana - 0xFF61] + 1;
    } else if (mark == kSemiVoicedMark && ha_to_ho) {
        return kKatakana[kana - 0xFF61] + 2;
    }
    return 0;
}

// Given one character, we return its full-width, upper-case form, or the character itself when
// it has none or CP932 lacks that form.
char32_t map_one(char32_t code) {
    char32_t mapped = code;
    if (code == U' ')
        mapped = U'\u3000';
    else if (code >= U'a' && code <= U'z')
        mapped = code - U'a' + U'Ａ';
    else if (code > U' ' && code < 0x7F)
        mapped = code - U'!' + U'！';
    else if (code >= 0xFF61 && code <= 0xFF9F)
        mapped = kKatakana[code - 0xFF61];
    else if (code >= U'ａ' && code <= U'ｚ')
        mapped = code - U'ａ' + U'Ａ';
    else if (code >= U'α' && code <= U'ω' && code != U'ς') // CP932 has no final sigma
        mapped = code - U'α' + U'Α';
    else if (code >= U'а' && code <= U'я')
        mapped = code - U'а' + U'А';
    else if (code == U'ё')
        mapped = U'Ё';
    else if (code >= U'ⅰ' && code <= U'ⅹ') // small Roman numerals, IBM extension
        mapped = code - U'ⅰ' + U'Ⅰ';
    if (mapped != code && !has_form(mapped)) return code;
    return mapped;
}

void append_item(std::string& out, const Item& item, char32_t code) {
    if (item.valid)
        detail::append_utf8(out, code);
    else
        out += item.raw;
}

} // namespace

bool is_lead_byte(unsigned char byte) {
    return detail::is_cp932_lead(byte);
}

std::size_t byte_length(std::string_view utf8) {
    std::size_t length = 0;
    while (!utf8.empty()) {
        const Utf8Char c = decode_utf8(utf8);
        length += c.valid && is_single_byte(c.code) ? 1 : 2;
        utf8.remove_prefix(c.length);
    }
    return length;
}

std::string cut_to_bytes(std::string_view utf8, std::size_t max_bytes) {
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Char c = decode_utf8(utf8.substr(pos));
        const std::size_t width = c.valid && is_single_byte(c.code) ? 1 : 2;
        if (used + width > max_bytes) break;
        used += width;
        pos += c.length;
    }
    return std::string(utf8.substr(0, pos));
}

int compare(std::string_view a, std::string_view b) {
    UnitReader left(a);
    UnitReader right(b);
    for (;;) {
        const std::int64_t x = left.next();
        const std::int64_t y = right.next();
        if (x != y) return x < y ? -1 : 1; // the end (-1) is below every unit: a prefix is smaller
        if (x < 0) return 0;
    }
}

// Given UTF-8 text, we cut it into pieces of at most 2 CP932 bytes from the front without
// splitting a double-byte character, and map each piece on its own, so a voiced mark joins the
// kana before it only inside one piece.
std::string to_fullwidth_upper(std::string_view utf8) {
    std::vector<Item> items;
    items.reserve(utf8.size());
    for (std::string_view rest = utf8; !rest.empty();) {
        const Utf8Char c = decode_utf8(rest);
        items.push_back(
            {c.code, rest.substr(0, c.length), c.valid, c.valid && is_single_byte(c.code)});
        rest.remove_prefix(c.length);
    }
    std::string out;
    out.reserve(utf8.size() * 3);
    for (std::size_t i = 0; i < items.size();) {
        const Item& first = items[i];
        if (first.single && i + 1 < items.size() && items[i + 1].single) {
            const Item& second = items[i + 1];
            if (const char32_t joined = combine(first.code, second.code);
                joined && has_form(joined)) {
                detail::append_utf8(out, joined);
            } else {
                append_item(out, first, map_one(first.code));
                append_item(out, second, map_one(second.code));
            }
            i += 2;
        } else {
            append_item(out, first, first.valid ? map_one(first.code) : first.code);
            ++i;
        }
    }
    return out;
}

} // namespace tessaly::cp932
