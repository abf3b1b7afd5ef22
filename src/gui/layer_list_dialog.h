// TForm2: the layer list dialog, where the user edits the names the nine layer combos offer.
#pragma once

#include "gui/dialogs.h"
#include "layers/layer_list.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace tessaly {

class HostLink;

class LayerListDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 279;
    static constexpr int kClientHeight = 230;

    /// `link` tries typed names with the host; `dialogs` shows the dialog's messages.
    LayerListDialog(HostLink& link, Dialogs& dialogs, QWidget* parent = nullptr);

    /// Before each opening: the palette's layer list (the first name selected), the texts of
    /// the nine layer combos, and whether 追加 may talk to the host (it is captured).
    void prepare(const std::vector<std::string>& layers, const std::vector<std::string>& used,
                 bool host_captured);
    /// The capture 追加 runs when the host captured last is no longer there (it shows its own
    /// message when it fails); true when the host can be talked to.
    void set_capture(std::function<bool()> capture) { capture_ = std::move(capture); }
    /// The list as edited.
    const std::vector<std::string>& layers() const { return list_.names(); }
    /// True while 追加 talks to the host.
    bool busy() const { return busy_; }

    /// Button1Click (追加).
    void add();
    /// Button2Click (削除).
    void remove();
    /// Button3Click (▲ when `up`, ▼ otherwise).
    void move_item(bool up);

    QListWidget* list() const { return list_box_; }        ///< ListBox1
    QLineEdit* name_edit() const { return name_edit_; }    ///< Edit1
    QPushButton* add_button() const { return add_; }       ///< Button1 追加
    QPushButton* delete_button() const { return delete_; } ///< Button2 削除
    QPushButton* up_button() const { return up_; }         ///< Button3 ▲
    QPushButton* down_button() const { return down_; }     ///< Button4 ▼
    QPushButton* ok_button() const { return ok_; }         ///< Button5 Ok
    QPushButton* cancel_button() const { return cancel_; } ///< Button6 ｷｬﾝｾﾙ

    /// Closes with `result`, except while 追加 talks to the host: the host is then in the
    /// middle of the layer command, which must be answered to the end.
    void done(int result) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    /// Shows the list and its selection in ListBox1.
    void show_list();
    /// Disables every button while the host is asked, and gives their states back after.
    void set_busy(bool busy);
    void show_message(MessageKind kind, const std::string& text);

    HostLink& link_;
    Dialogs& dialogs_;
    LayerList list_;
    bool host_captured_ = false;
    bool busy_ = false;
    std::function<bool()> capture_;

    QListWidget* list_box_;
    QLineEdit* name_edit_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tessaly
