// The keyway and retaining-ring pages' selection rules, labels and reference memos.
#include "tables/nominal_selection.h"

#include "base/number.h"
#include "dxf/format_real.h"
#include "platform/cp932.h"

namespace tessaly {
namespace {

// Each rule text is compared by exact string equality with the rule strings held in
// NominalSelectRules. "＜径≦" matches a key when lower < d <= upper.
constexpr std::string_view key_rule_open_closed = "＜径≦";
// "≦径＜" matches a key when lower <= d < upper.
constexpr std::string_view key_rule_closed_open = "≦径＜";
// The three C-type rules pick among the eligible rows in fill_c_ring_list. The dialog captions in
// c_choices must match these strings, so that a ticked caption stored by set_rule selects again.
constexpr std::string_view c_rule_equal = "径＝呼び";
constexpr std::string_view c_rule_at_least = "径≧呼び";
constexpr std::string_view c_rule_at_most = "径≦呼び";
// The E-type rules only matter when more than one row's range holds the diameter. Any other text,
// "選択せず" included, then selects nothing.
constexpr std::string_view e_rule_smallest = "最小";
constexpr std::string_view e_rule_none = "選択せず";
constexpr std::string_view e_rule_largest = "最大";

// These match the items of ring_kinds. page.kind is compared against them, so a kind text outside
// them selects no table.
constexpr std::string_view kind_c_hole = "Ｃ型（穴）";
constexpr std::string_view kind_c_shaft = "Ｃ型（軸）";
constexpr std::string_view kind_e = "Ｅ型";

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The four lines of a keyway group without deviations: "b2=8", "", "t2=3.3", "".
void add_plain_group(std::vector<std::string>& memo, std::string_view width_label, int b,
                     std::string_view depth_label, double depth) {
    // The two empty lines keep the group at four lines, like two memo_add_deviation calls. The
    // memo then has the same layout whether or not deviations are shown.
    memo.push_back(std::string(width_label) + std::to_string(b));
    memo.emplace_back();
    memo.push_back(std::string(depth_label) + format_real(depth));
    memo.emplace_back();
}

// Every kind other than the bore's yields the shaft table. Callers pass only the two C-type kinds.
std::span<const CRingRow> c_table_of(std::string_view kind) {
    return kind == kind_c_hole ? c_ring_hole_table() : c_ring_shaft_table();
}

// Captions equal key_rule_open_closed and key_rule_closed_open. Order is the radio buttons'
// top-to-bottom order.
constexpr RuleChoice key_choices[] = {
    {"＜径≦", "例：径φ８の時２×２（適応径６～８）を選択"},
    {"≦径＜", "例：径φ８の時３×３（適応径８～１０）を選択"},
};
constexpr RuleChoice c_choices[] = {
    {"径≧呼び", "径＝呼び或いは径＞呼びを選択"},
    {"径＝呼び", "径＝呼びを選択"},
    {"径≦呼び", "径＝呼び或いは径＜呼びを選択"},
};
constexpr RuleChoice e_choices[] = {
    {"最小", "最小の呼びを選択"},
    {"選択せず", "選択せず"},
    {"最大", "最大の呼びを選択"},
};

} // namespace

// Zero gets a leading space so its digit falls in the column where a sign would be. Negative
// values go through format_real unchanged.
std::string signed_text(double x) {
    if (x > 0) return "+" + format_real(x);
    if (x == 0) return " 0";
    return format_real(x);
}

void memo_add_deviation(std::vector<std::string>& memo, std::string_view label, double value,
                        double upper, double lower) {
    // head is label plus value. Its CP932 byte length sets the indent of the second line, so the
    // lower deviation sits under the upper one. A head of four bytes gets four spaces; a
    // double-byte character in the label counts two.
    const std::string head = std::string(label) + format_real(value);
    memo.push_back(head + signed_text(upper));
    memo.push_back(std::string(cp932::byte_length(head), ' ') + signed_text(lower));
}

const KeyRow* selected_key(const KeywayPage& page) {
    const std::span<const KeyRow> keys = key_table();
    // A negative index (nothing chosen) or one past the table yields no key.
    if (page.key_index < 0 || static_cast<std::size_t>(page.key_index) >= keys.size())
        return nullptr;
    return &keys[static_cast<std::size_t>(page.key_index)];
}

std::string selected_key_text(const KeywayPage& page) {
    const KeyRow* key = selected_key(page);
    return key ? key_list_text(*key) : std::string();
}

std::string selected_fit_text(const KeywayPage& page) {
    if (page.fit_index < 0 || static_cast<std::size_t>(page.fit_index) >= key_fit_classes.size())
        return {};
    return std::string(key_fit_classes[static_cast<std::size_t>(page.fit_index)]);
}

// Only an exact text match counts. A settings value outside key_fit_classes gives -1, which
// ComboBox203Change treats as no fit class.
int fit_index_of(std::string_view text) {
    for (std::size_t i = 0; i < key_fit_classes.size(); ++i)
        if (key_fit_classes[i] == text) return static_cast<int>(i);
    return -1;
}

int select_key(double d, std::string_view rule) {
    const std::span<const KeyRow> keys = key_table();
    // Rows are scanned in table order and the first match wins. For d = 8, "＜径≦" picks the row
    // with 6..8 (6 < 8 <= 8), while "≦径＜" picks 8..10. A rule text that is neither never matches,
    // so -1 results.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double lower = keys[i].lower, upper = keys[i].upper;
        if (rule == key_rule_open_closed && lower < d && d <= upper) return static_cast<int>(i);
        if (rule == key_rule_closed_open && lower <= d && d < upper) return static_cast<int>(i);
    }
    return -1;
}

void Edit201Change(KeywayPage& page, const NominalSelectRules& rules) {
    // Cleared first so a diameter that does not parse leaves no key selected, and the refresh
    // shows bare captions.
    page.key_index = -1;
    if (const std::optional<double> d = parse_real(page.diameter))
        page.key_index = select_key(*d, rules.key);
    ComboBox203Change(page);
}

void ComboBox201Change(KeywayPage& page) {
    // All three section views contain "断面". They disable the length and enable 円弧; the two top
    // views do the reverse.
    const bool section = contains(page.view, "断面");
    page.length_enabled = !section;
    page.arc_enabled = section;
    ComboBox203Change(page);
}

void ComboBox202Change(KeywayPage& page) {
    ComboBox203Change(page);
}

void ComboBox203Change(KeywayPage& page) {
    // Label and memo are reset before the key check, so with no key they show only the caption and
    // an empty memo.
    page.applicable = "適応径";
    page.memo.clear();
    const KeyRow* key = selected_key(page);
    if (key == nullptr) return;
    page.applicable = "適応径" + std::to_string(key->lower) + "～" + std::to_string(key->upper);
    const bool fit =
        page.fit_index >= 0 && static_cast<std::size_t>(page.fit_index) < key_fit_classes.size();
    // f is only read when fit holds; the 0 merely keeps the index in range.
    const std::size_t f = fit ? static_cast<std::size_t>(page.fit_index) : 0;

    // Hub group (b2, t2) comes first, then an empty line, then the shaft group, nine lines in all.
    // "断面" gives both groups deviations, "断面（穴）" only the hub and "断面（軸）" only the shaft. Top
    // views and a missing fit class give plain values. t1 and t2 share the deviation t.
    if (fit && (page.view == "断面" || page.view == "断面（穴）")) {
        memo_add_deviation(page.memo, "b2=", key->b, key->b2[f].upper, key->b2[f].lower);
        memo_add_deviation(page.memo, "t2=", key->t2, key->t.upper, key->t.lower);
    } else {
        add_plain_group(page.memo, "b2=", key->b, "t2=", key->t2);
    }
    page.memo.emplace_back();
    if (fit && (page.view == "断面" || page.view == "断面（軸）")) {
        memo_add_deviation(page.memo, "b1=", key->b, key->b1[f].upper, key->b1[f].lower);
        memo_add_deviation(page.memo, "t1=", key->t1, key->t.upper, key->t.lower);
    } else {
        add_plain_group(page.memo, "b1=", key->b, "t1=", key->t1);
    }
}

// No selection, an index past the kind's table, or an unknown kind yields nothing.
std::optional<RingRowView> selected_ring(const RingGroovePage& page) {
    if (page.nominal_index < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(page.nominal_index);
    RingRowView view;
    if (page.kind == kind_c_hole || page.kind == kind_c_shaft) {
        const std::span<const CRingRow> table = c_table_of(page.kind);
        if (index >= table.size()) return std::nullopt;
        const CRingRow& row = table[index];
        view.d2 = row.d2;
        // The bore's groove may be larger, the shaft's smaller: one deviation, stored signed.
        view.d2_upper = page.kind == kind_c_hole ? row.d2_deviation : 0;
        view.d2_lower = page.kind == kind_c_hole ? 0 : row.d2_deviation;
        view.m = row.m;
        view.m_deviation = row.m_deviation;
        view.n = row.n;
        view.t = row.t;
        view.t_deviation = row.t_deviation;
        // C-type rows show the nominal alone. For an E-type row d2_lower stays 0 and the label
        // shows its open-closed range.
        view.applicable = "適用径" + std::to_string(row.nominal);
        return view;
    }
    if (page.kind == kind_e) {
        const std::span<const ERingRow> table = e_ring_table();
        if (index >= table.size()) return std::nullopt;
        const ERingRow& row = table[index];
        view.d2 = row.nominal;
        view.d2_upper = row.d2_deviation;
        view.m = row.m;
        view.m_deviation = row.m_deviation;
        view.n = row.n;
        view.t = row.t;
        view.t_deviation = row.t_deviation;
        view.applicable = format_real(row.from) + "＜適用径≦" + format_real(row.to);
        return view;
    }
    return std::nullopt;
}

// Reads the list items rather than the table, so it returns the list text with any "(2欄)" suffix.
std::string selected_ring_text(const RingGroovePage& page) {
    if (page.nominal_index < 0 || static_cast<std::size_t>(page.nominal_index) >= page.items.size())
        return {};
    return page.items[static_cast<std::size_t>(page.nominal_index)];
}

void fill_c_ring_list(RingGroovePage& page, std::span<const CRingRow> table, double d,
                      std::string_view rule) {
    // The index is not reset here; ComboBox251Change sets it to -1 beforehand. d is 0 for an
    // unparsed diameter too, leaving nothing selected.
    page.items = c_ring_list_texts(table);
    if (d == 0) return;
    const auto eligible = [&](const CRingRow& row) {
        return !page.first_column || row.column == 1;
    };
    const int count = static_cast<int>(table.size());
    // Each loop keeps overwriting the index, so the last hit stands. "径＝呼び" takes the last
    // eligible row equal to d. "径≧呼び" runs forward and takes the last eligible row with nominal <=
    // d. "径≦呼び" runs backward and so ends on the first row in table order with nominal >= d. With
    // rows 10, 11, 12 and d = 11.5, these pick nothing, 11 and 12.
    if (rule == c_rule_equal) {
        for (int i = 0; i < count; ++i)
            if (eligible(table[i]) && table[i].nominal == d) page.nominal_index = i;
    } else if (rule == c_rule_at_least) {
        for (int i = 0; i < count; ++i)
            if (eligible(table[i]) && table[i].nominal <= d) page.nominal_index = i;
    } else if (rule == c_rule_at_most) {
        for (int i = count - 1; i >= 0; --i)
            if (eligible(table[i]) && table[i].nominal >= d) page.nominal_index = i;
    }
}

void ComboBox251Change(RingGroovePage& page, const NominalSelectRules& rules) {
    // A diameter that is not a number becomes 0. For C-type kinds that selects nothing; for E-type
    // it falls in no range whose from is at least 0.
    const double d = parse_real(page.diameter).value_or(0.0);
    page.items.clear();
    page.nominal_index = -1;
    if (page.kind == kind_c_hole) {
        page.first_column_enabled = true;
        fill_c_ring_list(page, c_ring_hole_table(), d, rules.c_hole);
    } else if (page.kind == kind_c_shaft) {
        page.first_column_enabled = true;
        fill_c_ring_list(page, c_ring_shaft_table(), d, rules.c_shaft);
    } else if (page.kind == kind_e) {
        page.first_column_enabled = false;
        page.items = e_ring_list_texts();
        const std::span<const ERingRow> table = e_ring_table();
        // Counts the rows whose range from < d <= to holds d, remembering the first and last. One
        // row is taken whatever the rule. With several rows, only "最小" or "最大" chooses; otherwise
        // the index stays -1.
        int count = 0, first = -1, last = -1;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].from < d && d <= table[i].to) {
                ++count;
                if (first < 0) first = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        }
        if (count == 1) page.nominal_index = first;
        if (count > 1 && rules.e_ring == e_rule_smallest) page.nominal_index = first;
        if (count > 1 && rules.e_ring == e_rule_largest) page.nominal_index = last;
    }
    // The refresh always runs, so label and memo follow the new list even when nothing is
    // selected.
    ComboBox252Change(page, rules);
}

void Edit251Change(RingGroovePage& page, const NominalSelectRules& rules) {
    // A write made by ComboBox252Change itself consumes the flag here instead of refilling the
    // list and selecting anew.
    if (page.skip_next_diameter_change) {
        page.skip_next_diameter_change = false;
        return;
    }
    ComboBox251Change(page, rules);
}

void type_ring_diameter(RingGroovePage& page, const NominalSelectRules& rules,
                        std::string_view text) {
    // An edit fires its change event only when its text changes.
    if (page.diameter == text) return;
    page.diameter = std::string(text);
    Edit251Change(page, rules);
}

// Eligibility of 欄 2 rows changes with the tick, so the list and selection are rebuilt from the
// diameter.
void CheckBox252Click(RingGroovePage& page, const NominalSelectRules& rules) {
    ComboBox251Change(page, rules);
}

void ComboBox252Change(RingGroovePage& page, const NominalSelectRules& rules) {
    page.applicable = "適用径";
    page.memo.clear();
    const std::optional<RingRowView> row = selected_ring(page);
    if (!row) return;
    page.applicable = row->applicable;
    // The memo is nine lines: 止め輪溝, d2 with its two deviations, m with upper only, n, 止め輪, and t
    // as ±t_deviation.
    if (row->d2 > 0) {
        page.memo.push_back("止め輪溝");
        memo_add_deviation(page.memo, "d2=", row->d2, row->d2_upper, row->d2_lower);
        memo_add_deviation(page.memo, "m =", row->m, row->m_deviation, 0);
        page.memo.push_back("n =" + format_real(row->n));
        page.memo.push_back("止め輪");
        memo_add_deviation(page.memo, "t =", row->t, row->t_deviation, -row->t_deviation);
    }
    // Only C-type sizes are written back. The text is cut at '(' so "13(2欄)" becomes "13" before
    // it goes into the diameter field.
    if ((page.kind == kind_c_hole || page.kind == kind_c_shaft) && !is_number(page.diameter, "d")) {
        std::string text = selected_ring_text(page);
        if (const std::size_t bracket = text.find('('); bracket != std::string::npos)
            text.erase(bracket);
        // The write below fires the diameter's change, which must not select anew.
        page.skip_next_diameter_change = true;
        type_ring_diameter(page, rules, text);
    }
}

void start_keyway_page(KeywayPage& page, const NominalSelectRules& rules) {
    // Key selection runs before the view handler. Both end in ComboBox203Change, so the memo
    // reflects key, fit and view together.
    Edit201Change(page, rules);
    ComboBox201Change(page);
}

void start_ring_groove_page(RingGroovePage& page, const NominalSelectRules& rules) {
    ComboBox251Change(page, rules);
}

std::span<const RuleChoice> rule_choices(RuleGroup group) {
    switch (group) {
        case RuleGroup::key:
            return key_choices;
        case RuleGroup::c_hole:
        case RuleGroup::c_shaft:
            // Both C-type groups offer the same three captions.
            return c_choices;
        case RuleGroup::e_ring:
            return e_choices;
    }
    return {};
}

std::string_view rule_group_caption(RuleGroup group) {
    switch (group) {
        case RuleGroup::key:
            return "キー";
        case RuleGroup::c_hole:
            return kind_c_hole;
        case RuleGroup::c_shaft:
            return kind_c_shaft;
        case RuleGroup::e_ring:
            return kind_e;
    }
    return {};
}

std::string_view ticked_rule(RuleGroup group, const NominalSelectRules& rules) {
    switch (group) {
        case RuleGroup::key:
            // Defaults when the stored rule is none of the group's captions: "＜径≦" for keys,
            // "径＝呼び" for C-type, "選択せず" for E-type.
            return rules.key == key_rule_closed_open ? key_rule_closed_open : key_rule_open_closed;
        case RuleGroup::c_hole:
        case RuleGroup::c_shaft: {
            const std::string& rule = group == RuleGroup::c_hole ? rules.c_hole : rules.c_shaft;
            if (rule == c_rule_at_most) return c_rule_at_most;
            if (rule == c_rule_at_least) return c_rule_at_least;
            return c_rule_equal;
        }
        case RuleGroup::e_ring:
            if (rules.e_ring == e_rule_largest) return e_rule_largest;
            if (rules.e_ring == e_rule_smallest) return e_rule_smallest;
            return e_rule_none;
    }
    return {};
}

RuleGroup front_rule_group(bool from_ring_page, std::string_view ring_kind) {
    if (!from_ring_page) return RuleGroup::key;
    // Any kind other than the shaft or E-type, unknown text included, brings the bore group
    // forward.
    if (ring_kind == kind_c_shaft) return RuleGroup::c_shaft;
    if (ring_kind == kind_e) return RuleGroup::e_ring;
    return RuleGroup::c_hole;
}

void set_rule(NominalSelectRules& rules, RuleGroup group, std::string_view ticked_caption) {
    // The caption is stored verbatim and not checked against rule_choices. A caption no rule
    // matches makes select_key return -1 and the C-type and E-type selections pick nothing.
    if (ticked_caption.empty()) return;
    switch (group) {
        case RuleGroup::key:
            rules.key = std::string(ticked_caption);
            return;
        case RuleGroup::c_hole:
            rules.c_hole = std::string(ticked_caption);
            return;
        case RuleGroup::c_shaft:
            rules.c_shaft = std::string(ticked_caption);
            return;
        case RuleGroup::e_ring:
            rules.e_ring = std::string(ticked_caption);
            return;
    }
}

} // namespace tessaly
