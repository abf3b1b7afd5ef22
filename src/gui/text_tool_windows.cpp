// TForm6 and TForm7.
#include "gui/text_tool_windows.h"

#include "gui/form_controls.h"
#include "text_tools/host_dialogue.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace tessaly {
namespace {

using form::qt;
using form::utf8;

// Both tool windows use these flags: fixed size, a system menu with minimise and close, and always
// on top.
constexpr Qt::WindowFlags kToolFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

// Every group takes the full 113 px width, which is also both windows' kClientWidth.
QGroupBox* group(QWidget* parent, const char* name, const QString& caption, int y, int height) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(0, y, 113, height);
    return box;
}

// With auto-default off, a button does not become the dialog's default when it takes focus, so
// Enter in an edit does not press it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, 97, 33);
    b->setAutoDefault(false);
    return b;
}

// Inserts a CR before every LF, so "a\nb" becomes "a\r\nb"; working byte by byte is fine because
// the byte '\n' never occurs inside a multibyte UTF-8 character.
std::string with_crlf(const QString& text) {
    std::string out;
    for (const char c : utf8(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Removes every CR, wherever it is and not only before an LF, because the memo works with LF line
// ends.
QString without_cr(const std::string& text) {
    QString out = qt(text);
    out.remove(QLatin1Char('\r'));
    return out;
}

} // namespace

TextAcquisitionWindow::TextAcquisitionWindow(HostLink& link, Desktop& desktop, Dialogs& dialogs,
                                             std::filesystem::path export_path, QWidget* parent)
    : QDialog(parent), link_(link), desktop_(desktop), dialogs_(dialogs),
      export_path_(std::move(export_path)) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("文字取得"));
    setWindowFlags(kToolFlags);
    setModal(true);

    // The groups are stacked down the window at y 0, 96, 176 and 296, with heights 89, 73, 113 and
    // 97.
    QGroupBox* target = group(this, "GroupBox1", QStringLiteral("対象"), 0, 89);
    text_ = form::check_box(target, "CheckBox1", QStringLiteral("テキスト"), true, 8, 16);
    leader_ = form::check_box(target, "CheckBox2", QStringLiteral("引出線etc"), true, 8, 40);
    dimension_ = form::check_box(target, "CheckBox3", QStringLiteral("寸法"), false, 8, 64);

    QGroupBox* search = group(this, "GroupBox2", QStringLiteral("検索"), 96, 73);
    exact_ = form::check_box(search, "CheckBox4", QStringLiteral("完全一致"), false, 8, 16);
    search_ = form::edit(search, "Edit1", QString(), 8, 40, 97);

    QGroupBox* sort = group(this, "GroupBox3", QStringLiteral("ソート"), 176, 113);
    sort_ = form::list_combo(sort, "ComboBox2",
                             {QStringLiteral("なし"), QStringLiteral("コード順"),
                              QStringLiteral("選択順"), QStringLiteral("表形式")},
                             0, 8, 16, 97);
    tolerance_x_label_ = form::label(sort, "Label1", QStringLiteral("横ずれ"), 8, 40);
    tolerance_y_label_ = form::label(sort, "Label2", QStringLiteral("縦ずれ"), 58, 40);
    tolerance_x_ = form::edit(sort, "Edit2", QStringLiteral("1.0"), 8, 56, 45);
    tolerance_y_ = form::edit(sort, "Edit3", QStringLiteral("1.0"), 58, 56, 47);
    separator_ = form::list_combo(sort, "ComboBox1",
                                  {QStringLiteral("Tab"), QStringLiteral("Comma")}, 0, 8, 84, 97);

    QGroupBox* replace = group(this, "GroupBox4", QStringLiteral("置換"), 296, 97);
    form::label(replace, "Label3", QStringLiteral("→"), 72, 12);
    // The three replacement rows are 22 px apart, at y 28, 50 and 72; each row is a check, a
    // source edit and a target edit.
    const char* checks[] = {"CheckBox6", "CheckBox7", "CheckBox8"};
    const char* sources[] = {"Edit4", "Edit6", "Edit8"};
    const char* targets[] = {"Edit5", "Edit7", "Edit9"};
    for (int i = 0; i < 3; ++i) {
        const int y = 28 + 22 * i;
        row_checks_[i] = form::check_box(replace, checks[i], QString(), false, 4, y);
        // Fixing the width at 16 px keeps the caption-less check from covering the source edit,
        // which starts at x 22.
        row_checks_[i]->setFixedWidth(16);
        row_sources_[i] = form::edit(replace, sources[i], QString(), 22, y, 42);
        row_targets_[i] = form::edit(replace, targets[i], QString(), 66, y, 42);
    }

    button_ = button(this, "Button1", QStringLiteral("取得"), 8, 408);
    append_ = form::check_box(this, "CheckBox5", QStringLiteral("追加"), false, 8, 448);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setGeometry(0, 472, 113, 105);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedSize(kClientWidth, kClientHeight);
    // The rows start with whatever a default TextToolOptions holds until set_rows is called again.
    set_rows(TextToolOptions{}.rows);
    // Created at the right edge of the work area, vertically centred; the palette moves it
    // to its own place at each opening.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Example: in a 1920 x 1040 work area at the origin, x = 1920 - 113 = 1807 and y = 520 -
        // 294 = 226.
        const QRect area = screen->availableGeometry();
        move(area.left() + area.width() - kClientWidth,
             area.top() + area.height() / 2 - kClientHeight / 2);
    }

    connect(sort_, &QComboBox::currentTextChanged, this, [this] { sort_changed(); });
    connect(button_, &QPushButton::clicked, this, &TextAcquisitionWindow::acquire);
    // Running it once makes the enabled states match the initial sort, なし, which disables the
    // tolerance and separator controls.
    sort_changed();
}

// rows.size() is 3, the same as the three control arrays, so every index is valid.
void TextAcquisitionWindow::set_rows(const std::array<ReplacementRow, 3>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        row_checks_[i]->setChecked(rows[i].on);
        row_sources_[i]->setText(qt(rows[i].source));
        row_targets_[i]->setText(qt(rows[i].target));
    }
}

std::array<ReplacementRow, 3> TextAcquisitionWindow::rows() const {
    std::array<ReplacementRow, 3> rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {row_checks_[i]->isChecked(), utf8(row_sources_[i]->text()),
                   utf8(row_targets_[i]->text())};
    return rows;
}

// Every value is copied as text: the sort, the separator and the tolerances are left unparsed
// here.
TextToolOptions TextAcquisitionWindow::options() const {
    TextToolOptions o;
    o.text = text_->isChecked();
    o.leader = leader_->isChecked();
    o.dimension = dimension_->isChecked();
    o.exact = exact_->isChecked();
    o.append = append_->isChecked();
    o.search = utf8(search_->text());
    o.sort = utf8(sort_->currentText());
    o.tolerance_x = utf8(tolerance_x_->text());
    o.tolerance_y = utf8(tolerance_y_->text());
    o.separator = utf8(separator_->currentText());
    o.rows = rows();
    return o;
}

std::string TextAcquisitionWindow::memo_text() const {
    return with_crlf(memo_->toPlainText());
}

// The tolerance and separator controls are enabled only for 表形式; 寸法 is re-enabled first, so
// leaving 選択順 makes it usable again, but its check stays cleared.
void TextAcquisitionWindow::sort_changed() {
    const bool table = sort_->currentText() == QStringLiteral("表形式");
    for (QWidget* w : std::initializer_list<QWidget*>{tolerance_x_label_, tolerance_y_label_,
                                                      tolerance_x_, tolerance_y_, separator_})
        w->setEnabled(table);
    dimension_->setEnabled(true);
    if (sort_->currentText() == QStringLiteral("選択順")) {
        dimension_->setEnabled(false);
        dimension_->setChecked(false);
    }
}

// Each time the window is shown, the memo is emptied and the focus goes to 取得.
void TextAcquisitionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    memo_->clear();
    button_->setFocus();
}

void TextAcquisitionWindow::acquire() {
    // running_ makes a second call return at once while one is running, and it also lets Escape
    // and closing the window request an abort.
    if (running_) return;
    running_ = true;
    button_->hide();
    // 取得 comes back on every way out, a failure included.
    const AcquisitionResult result = [&] {
        try {
            // The memo's current text goes in with CR LF line ends, together with the options as
            // they are at this moment.
            return acquire_texts(link_, desktop_, options(), memo_text(), export_path_);
        } catch (const std::exception& error) {
            // On an exception the memo gets its earlier text back and the exception text becomes
            // the message.
            AcquisitionResult failed;
            failed.memo = memo_text();
            failed.message = error.what();
            return failed;
        }
    }();
    memo_->setPlainText(without_cr(result.memo));
    // The cursor is moved to the end so the newest text is in view.
    memo_->moveCursor(QTextCursor::End);
    button_->show();
    running_ = false;
    // The window is usable again before the message appears; an empty message shows nothing.
    if (!result.message.empty()) dialogs_.show_message(MessageKind::confirmation, result.message);
}

void TextAcquisitionWindow::keyPressEvent(QKeyEvent* event) {
    // Escape during a run only asks the link to abort and is consumed, so the dialog stays open;
    // at other times the dialog handles it as usual.
    if (running_ && event->key() == Qt::Key_Escape) {
        link_.request_abort();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TextAcquisitionWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run asks the link to abort and then closes anyway.
    if (running_) link_.request_abort();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------

BlockLeaderWindow::BlockLeaderWindow(HostLink& link, Desktop& desktop, Dialogs& dialogs,
                                     QWidget* parent)
    : QDialog(parent), link_(link), desktop_(desktop), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("ブロック引出線"));
    setWindowFlags(kToolFlags);
    setModal(true);
    // 引出線記入 starts checked and 文字編集 unchecked.
    leader_ = form::check_box(this, "CheckBox1", QStringLiteral("引出線記入"), true, 8, 320);
    leader_->setFixedSize(81, 20);
    edit_ = form::check_box(this, "CheckBox2", QStringLiteral("文字編集"), false, 8, 344);
    edit_->setFixedSize(89, 20);
    button_ = button(this, "Button1", QStringLiteral("取得＆引出"), 8, 368);
    name_ = form::edit(this, "Edit1", QString(), 8, 408, 97);
    setFixedSize(kClientWidth, kClientHeight);

    // Only the enabled state follows 引出線記入; a disabled 文字編集 keeps its check, and run() still
    // passes that check on.
    connect(leader_, &QCheckBox::toggled, this,
            [this](bool checked) { edit_->setEnabled(checked); });
    connect(button_, &QPushButton::clicked, this, &BlockLeaderWindow::run);
}

void BlockLeaderWindow::run() {
    if (running_) return;
    running_ = true;
    button_->hide();
    // The name is cleared first, so a run that fails leaves it empty, because a failed result has
    // no name.
    name_->clear();
    const LeaderResult result = [&] {
        try {
            return run_block_leader(link_, desktop_, {leader_->isChecked(), edit_->isChecked()});
        } catch (const std::exception& error) {
            LeaderResult failed;
            failed.message = error.what();
            return failed;
        }
    }();
    name_->setText(qt(result.name));
    // The whole returned name is selected, so typing replaces it.
    name_->selectAll();
    button_->show();
    running_ = false;
    if (!result.message.empty()) dialogs_.show_message(MessageKind::confirmation, result.message);
}

void BlockLeaderWindow::keyPressEvent(QKeyEvent* event) {
    // Same as the text tool: during a run Escape only requests an abort and is consumed.
    if (running_ && event->key() == Qt::Key_Escape) {
        link_.request_abort();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BlockLeaderWindow::closeEvent(QCloseEvent* event) {
    // Same as the text tool: closing during a run requests an abort and then closes anyway.
    if (running_) link_.request_abort();
    QDialog::closeEvent(event);
}

} // namespace tessaly
