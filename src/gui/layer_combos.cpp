// The palette's layer and colour combos.
#include "gui/layer_combos.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "gui/form_controls.h"

namespace tessaly {
namespace {

// Matching is exact and case-sensitive, so "Layer" and "layer" are different items and a prefix
// never matches. It returns -1 when no item matches.
int find_exact(const QComboBox* combo, const QString& text) {
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

void select_layer_item(QComboBox* combo, const QString& name) {
    int index = find_exact(combo, name);
    // When the name is absent, this falls back to the current_layer_choice item. If that is absent
    // too, index stays -1, and setCurrentIndex(-1) leaves the combo with no selection.
    if (index < 0) index = find_exact(combo, form::qt(current_layer_choice));
    combo->setCurrentIndex(index);
}

void select_colour_item(QComboBox* combo, std::string_view number) {
    const auto wanted = parse_int(number);
    int index = -1;
    // An unparsable `number` stops the loop before its first step. Items are compared as parsed
    // integers, not as text, and the loop stops at the first match.
    for (int i = 0; wanted && i < combo->count() && index < 0; ++i)
        if (parse_int(form::utf8(combo->itemText(i))) == wanted) index = i;
    combo->setCurrentIndex(index);
}

void replace_layer_items(QComboBox* combo, const std::vector<std::string>& items) {
    // The shown text is taken before clear(), which empties it, so the same text can be reselected
    // among the new items.
    const QString shown = combo->currentText();
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(form::qt(item));
    combo->setCurrentIndex(find_exact(combo, shown));
}

std::vector<std::string> combo_items(const QComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(form::utf8(combo->itemText(i)));
    return items;
}

} // namespace tessaly
