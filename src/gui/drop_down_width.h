// Combo boxes keep the width the form gives them, but their drop-down lists grow to show every
// item whole (六角穴付ボルト, クリップボード, long layer names).
#pragma once

class QComboBox;
class QWidget;

namespace tessaly {

/// The width the drop-down list of `combo` needs to show its widest item whole.
int drop_down_width(const QComboBox& combo);

/// Keeps the drop-down list of `combo` at least drop_down_width wide, now and whenever its
/// items change; the combo itself keeps its size.
void fit_drop_down_to_items(QComboBox* combo);

/// fit_drop_down_to_items for every combo box inside `root`.
void fit_drop_downs(QWidget* root);

} // namespace tessaly
