// Combo boxes keep the width the form gives them, but their drop-down lists grow to show every
// item whole (六角穴付ボルト, クリップボード, long layer names).
#pragma once

#include <QComboBox>

namespace tessaly {

/// The width the drop-down list of `combo` needs to show its widest item whole.
int drop_down_width(const QComboBox& combo);

/// A combo box whose drop-down list opens at least drop_down_width wide; the box itself keeps
/// its size. The list is measured as it opens: measuring every list at start-up, and again at
/// each refill, made the palette's start markedly slower.
class FittingComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

} // namespace tessaly
