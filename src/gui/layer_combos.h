// The palette's layer and colour combos: choosing their items by name or number, and giving
// them a new layer list.
#pragma once

#include <QComboBox>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// select_layer_item: the first item equal to `name` (exact, case-sensitive), else the first
/// "現在層", else no selection.
void select_layer_item(QComboBox* combo, const QString& name);

/// The first item whose text, read as an integer, equals `number` (decimal text); no
/// selection when none does or `number` is not an integer.
void select_colour_item(QComboBox* combo, std::string_view number);

/// Replaces the items by `items` and selects the first equal to the text the combo showed
/// before; no selection when none is equal.
void replace_layer_items(QComboBox* combo, const std::vector<std::string>& items);

/// The item texts, in order.
std::vector<std::string> combo_items(const QComboBox* combo);

} // namespace tessaly
