// TForm5: the dialog that chooses the host version the palette talks to.
#include "gui/target_version_dialog.h"

#include "gui/form_controls.h"
#include "host/version_profile.h"

namespace tessaly {

TargetVersionDialog::TargetVersionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("対象バージョン"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // The combo lists kTargetVersions in their own order and starts on the first entry.
    QStringList versions;
    for (std::string_view version : kTargetVersions)
        versions << form::qt(version);
    combo_ = form::list_combo(this, "ComboBox1", versions, 0, 16, 16, 121);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setGeometry(16, 52, 57, 25);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel_->setObjectName(QStringLiteral("Button2"));
    cancel_->setGeometry(80, 52, 57, 25);
    // 153 x 93 leaves a 16 px margin round the combo (x 16 to 137) and the two buttons (16 to 73
    // and 80 to 137).
    setFixedSize(153, 93);
    // The dialog itself applies nothing: Ok only accepts and ｷｬﾝｾﾙ only rejects.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TargetVersionDialog::select(const std::string& current) {
    form::select_item(combo_, form::qt(current));
}

// Returns whatever the combo shows, converted to UTF-8, whether the dialog was accepted or
// rejected.
std::string TargetVersionDialog::chosen() const {
    return form::utf8(combo_->currentText());
}

} // namespace tessaly
