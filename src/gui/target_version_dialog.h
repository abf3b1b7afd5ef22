// TForm5: the dialog that chooses the host version the palette talks to.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <optional>
#include <string>

namespace tessaly {

class TargetVersionDialog : public QDialog {
    Q_OBJECT

  public:
    explicit TargetVersionDialog(QWidget* parent = nullptr);

    /// Selects the first item equal to `current` (no match leaves the selection as it was).
    void select(const std::string& current);
    /// The chosen version text.
    std::string chosen() const;

    QComboBox* combo() const { return combo_; }            ///< ComboBox1
    QPushButton* ok_button() const { return ok_; }         ///< Button1 "Ok"
    QPushButton* cancel_button() const { return cancel_; } ///< Button2 "ｷｬﾝｾﾙ"

  private:
    QComboBox* combo_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tessaly
