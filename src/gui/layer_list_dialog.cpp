// TForm2: the layer list dialog.
#include "gui/layer_list_dialog.h"

#include "draw/draw_request.h"
#include "gui/form_controls.h"
#include "host/host_link.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tessaly {
namespace {

// Each button gets the same 41x25 size. autoDefault is turned off so that pressing Enter in the
// dialog does not click whichever button last had focus.
QPushButton* dialog_button(QWidget* parent, const char* name, const QString& caption, int x,
                           int y) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 41, 25);
    button->setAutoDefault(false);
    return button;
}

} // namespace

LayerListDialog::LayerListDialog(HostLink& link, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), link_(link), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("画層"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    list_box_ = new QListWidget(this);
    list_box_->setObjectName(QStringLiteral("ListBox1"));
    list_box_->setGeometry(8, 8, 217, 153);
    name_edit_ = form::edit(this, "Edit1", QString(), 8, 168, 217);
    name_edit_->setFixedHeight(25);
    add_ = dialog_button(this, "Button1", QStringLiteral("追加"), 232, 168);
    delete_ = dialog_button(this, "Button2", QStringLiteral("削除"), 232, 72);
    up_ = dialog_button(this, "Button3", QStringLiteral("▲"), 232, 8);
    down_ = dialog_button(this, "Button4", QStringLiteral("▼"), 232, 40);
    ok_ = dialog_button(this, "Button5", QStringLiteral("Ok"), 184, 200);
    cancel_ = dialog_button(this, "Button6", QStringLiteral("ｷｬﾝｾﾙ"), 232, 200);
    // The fixed size uses the same constants as the centring below. With a work area 1920 wide
    // starting at 0, x = 960 - 279/2 = 821.
    setFixedSize(kClientWidth, kClientHeight);

    // Created once, centred on the work area; it keeps its place between openings.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + area.width() / 2 - kClientWidth / 2,
             area.top() + area.height() / 2 - kClientHeight / 2);
    }

    // Selection flows from ListBox1 into list_. show_list blocks this signal, so redrawing the box
    // never feeds back into the model.
    connect(list_box_, &QListWidget::currentRowChanged, this,
            [this](int row) { list_.select(row); });
    connect(add_, &QPushButton::clicked, this, &LayerListDialog::add);
    connect(delete_, &QPushButton::clicked, this, &LayerListDialog::remove);
    connect(up_, &QPushButton::clicked, this, [this] { move_item(true); });
    connect(down_, &QPushButton::clicked, this, [this] { move_item(false); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void LayerListDialog::prepare(const std::vector<std::string>& layers,
                              const std::vector<std::string>& used, bool host_captured) {
    // The list is rebuilt on each opening, so edits from an opening that was cancelled do not
    // carry over.
    list_ = LayerList(layers, used);
    host_captured_ = host_captured;
    name_edit_->clear();
    // 追加 is enabled only while a host is captured; set_busy keeps to the same rule.
    add_->setEnabled(host_captured_);
    show_list();
}

void LayerListDialog::show_list() {
    // Without the blocker, clear() and setCurrentRow would emit currentRowChanged and pass rows
    // such as -1 to list_.select, losing the model's selection.
    const QSignalBlocker blocker(list_box_);
    list_box_->clear();
    for (const std::string& name : list_.names())
        list_box_->addItem(form::qt(name));
    list_box_->setCurrentRow(list_.selected());
}

void LayerListDialog::add() {
    // A click that arrives while the host is still being asked is dropped.
    if (busy_) return;
    const LayerAddPlan plan =
        plan_layer_add(form::utf8(name_edit_->text()), list_, link_.target_version());
    // Any name the plan returns is written back into Edit1, so the user sees the name that is
    // added or refused.
    if (!plan.name.empty()) name_edit_->setText(form::qt(plan.name));
    switch (plan.action) {
        case LayerAddPlan::Action::nothing:
            return;
        case LayerAddPlan::Action::refuse:
            show_message(MessageKind::confirmation, plan.message);
            return;
        case LayerAddPlan::Action::add_unchecked:
            show_message(MessageKind::information, plan.message);
            break;
        case LayerAddPlan::Action::ask_host: {
            // A host closed (or started again) since the capture is captured afresh.
            if (!link_.captured_windows_exist() && !(capture_ && capture_())) return;
            // The buttons come back however the host dialogue ends.
            struct BusyScope {
                LayerListDialog& dialog;
                explicit BusyScope(LayerListDialog& d) : dialog(d) { dialog.set_busy(true); }
                ~BusyScope() { dialog.set_busy(false); }
            };
            HostLayerAnswer answer = HostLayerAnswer::no_answer;
            {
                // The scope sits in its own block, so the buttons are enabled again before any
                // message is shown. They also come back if ask_host_for_layer throws.
                const BusyScope scope(*this);
                answer = ask_host_for_layer(link_, plan.name);
            }
            // A host that did not answer takes precedence over a busy answer. Any answer other
            // than known returns without adding the name.
            if (link_.host_did_not_answer())
                show_message(MessageKind::critical, std::string(host_not_answering_message));
            else if (answer == HostLayerAnswer::busy)
                show_message(MessageKind::confirmation, std::string(busy_message));
            if (answer != HostLayerAnswer::known) return;
            break;
        }
    }
    // This point is reached only from add_unchecked, after its message, and from ask_host with a
    // known answer.
    list_.append(plan.name);
    name_edit_->clear();
    show_list();
}

void LayerListDialog::remove() {
    // ListBox1 is redrawn only when a layer was actually deleted; the refusal cases leave the list
    // and its selection as they were.
    switch (list_.remove_selected()) {
        case LayerList::Deleted::nothing_selected:
            return;
        case LayerList::Deleted::current_layer:
            show_message(MessageKind::information, std::string(layer_current_undeletable_message));
            return;
        case LayerList::Deleted::in_use:
            show_message(MessageKind::information, std::string(layer_in_use_message));
            return;
        case LayerList::Deleted::deleted:
            show_list();
            return;
    }
}

void LayerListDialog::move_item(bool up) {
    // The box is redrawn only when move_selected reports that the item moved.
    if (list_.move_selected(up ? LayerList::Direction::up : LayerList::Direction::down))
        show_list();
}

void LayerListDialog::set_busy(bool busy) {
    busy_ = busy;
    for (QPushButton* button : {delete_, up_, down_, ok_, cancel_})
        button->setEnabled(!busy);
    // 追加 depends on host_captured_ as well, so leaving the busy state never enables it when
    // prepare had disabled it.
    add_->setEnabled(!busy && host_captured_);
}

void LayerListDialog::show_message(MessageKind kind, const std::string& text) {
    dialogs_.show_message(kind, text);
}

void LayerListDialog::done(int result) {
    // Ok, ｷｬﾝｾﾙ and Escape all end in done(), so this single check blocks each of them while the
    // host is asked.
    if (busy_) return;
    QDialog::done(result);
}

void LayerListDialog::closeEvent(QCloseEvent* event) {
    // The window's close button is refused the same way while busy.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tessaly
