// The command area mirrors the host: nothing typed stays in the widget, so what a person sees
// on the line is exactly what the host will take, as the palette's typing sees it too.
#include "sim_host/view/command_line_panel.h"

#include "sim_host/view/installed_fonts.h"
#include "sim_host/view/view_guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaly::sim {
namespace {

// The host keeps at most about this many history lines; the view keeps as many.
constexpr std::size_t history_blocks = 11000;

// One font for the history, the prompt label and the line, so the prompt's head and the typed tail
// look like one line; the size is in pixels, not points.
QFont console_font() {
    QFont font;
    font.setFamilies(installed_families(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
         QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono")}));
    font.setPixelSize(13);
    return font;
}

// Takes the byte count from the string instead of reading up to a NUL.
QString text_of(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Rejects empty text and every control character (below 0x20, and DEL), e.g. the "\t" of Tab, so
// such keys fall through to keyPressEvent's ignore.
bool printable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
}

} // namespace

CommandLineEdit::CommandLineEdit(SimHost& host, QWidget* parent) : QLineEdit(parent), host_(host) {
    // Text only ever arrives through the keys, which go to the host: no menu paste, no drops.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setFont(console_font());
    setStatusTip(QStringLiteral(
        "コマンド ライン: 打った文字は 1 文字ずつそのままホストに届きます。スペースか Enter で"
        "入力が終わり (文字列を聞かれているときスペースは文字)、Esc で取消、Backspace で 1 文字"
        "戻ります。Ctrl+V は貼り付けた文字を打ちます。"));
    setToolTip(statusTip());
}

// Paste is tested first because Ctrl+V carries the Control modifier, which the check further down
// would turn away. Enter, Esc and Backspace become the "\r", "\x1b" and "\b" that SimHost::type
// reads.
bool CommandLineEdit::send_key(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // With no clipboard an empty text goes to send, which then does nothing.
        const QByteArray text = clipboard ? clipboard->text().toUtf8() : QByteArray();
        send(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        return true;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            send("\r");
            return true;
        case Qt::Key_Escape:
            send("\x1b");
            return true;
        case Qt::Key_Backspace:
            send("\b");
            return true;
        default:
            break;
    }
    // Shortcuts are never typed, so Ctrl+C and Ctrl+A reach the copy and select-all branch of
    // keyPressEvent.
    if (event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (!printable(text)) return false;
    const QByteArray utf8 = text.toUtf8();
    send(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return true;
}

void CommandLineEdit::send(std::string_view utf8) {
    // An empty paste or commit returns here, before the host sees it and before host_input is
    // emitted.
    if (utf8.empty()) return;
    guarded(this, [&] { host_.type(utf8); });
    // The line is rebuilt from the host afterwards, e.g. "LINE" then a space ends the input and
    // the line shows empty again.
    refresh();
    emit host_input();
}

void CommandLineEdit::refresh() {
    const QString typed = text_of(host_.typed());
    // setText moves the cursor and drops a selection, so it only runs when the text differs.
    if (text() != typed) setText(typed); // the cursor goes to the end
}

void CommandLineEdit::keyPressEvent(QKeyEvent* event) {
    if (send_key(event)) {
        event->accept();
        return;
    }
    // Copying still works; editing keys would make the line differ from the host's input.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every other key goes on to the parent widget.
    event->ignore();
}

void CommandLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed with an input method (Japanese) is typed when committed; the composition
    // itself is only shown.
    const QByteArray committed = event->commitString().toUtf8();
    if (!committed.isEmpty())
        send(std::string_view(committed.constData(), static_cast<std::size_t>(committed.size())));
    // Only the preedit is passed on, without the commit string, so the widget shows the
    // composition but never inserts committed text itself; that text comes back from the host
    // through refresh.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
}

CommandLinePanel::CommandLinePanel(SimHost& host, QWidget* parent)
    : QWidget(parent), host_(host), history_(new QPlainTextEdit(this)), prompt_(new QLabel(this)),
      command_line_(new CommandLineEdit(host, this)) {
    history_->setReadOnly(true);
    history_->setFont(console_font());
    // The widget drops its oldest blocks past the same limit the view keeps.
    history_->setMaximumBlockCount(static_cast<int>(history_blocks));
    // The history never takes focus, so keys stay on the command line.
    history_->setFocusPolicy(Qt::NoFocus);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    history_->setStatusTip(QStringLiteral("コマンド履歴"));
    prompt_->setFont(console_font());
    prompt_->setTextFormat(Qt::PlainText); // prompts hold "<" and ">"
    prompt_->setStatusTip(command_line_->statusTip());

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(prompt_);
    line->addWidget(command_line_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(history_, 1);
    layout->addLayout(line);
    // Focusing the panel focuses the command line.
    setFocusProxy(command_line_);

    // The panel refreshes before the signal is passed on to its own listeners.
    connect(command_line_, &CommandLineEdit::host_input, this, &CommandLinePanel::refresh);
    connect(command_line_, &CommandLineEdit::host_input, this, &CommandLinePanel::host_input);
    refresh();
}

void CommandLinePanel::refresh() {
    refresh_history();
    const std::string prompt = host_.prompt();
    // prompt() ends with the typed input, which the edit shows, so the label gets only the head:
    // "ｺﾏﾝﾄﾞ: LI" with "LI" typed gives "ｺﾏﾝﾄﾞ: ". min keeps substr in range if typed is longer.
    const std::size_t typed = std::min(host_.typed().size(), prompt.size());
    const QString head = text_of(prompt.substr(0, prompt.size() - typed));
    if (prompt_->text() != head) prompt_->setText(head);
    command_line_->refresh();
}

void CommandLinePanel::refresh_history() {
    const std::vector<std::string>& lines = host_.history();
    // The last line shown must still sit at the same index; if the host's oldest lines are gone
    // the indices shift and the check usually fails.
    const bool same_tail = history_shown_ == 0 || (history_shown_ <= lines.size() &&
                                                   lines[history_shown_ - 1] == last_line_shown_);
    // Same tail and same count: nothing new to show.
    if (same_tail && history_shown_ == lines.size()) return;

    QStringList added;
    std::size_t from = history_shown_;
    if (!same_tail) {
        // The host dropped its oldest lines: show the history afresh.
        history_->clear();
        from = 0;
    }
    from = std::max(from, lines.size() > history_blocks ? lines.size() - history_blocks : 0);
    for (std::size_t i = from; i < lines.size(); ++i)
        added << text_of(lines[i]);
    // One append, with the lines joined, still adds one block per line.
    if (!added.isEmpty()) history_->appendPlainText(added.join(QLatin1Char('\n')));
    history_shown_ = lines.size();
    last_line_shown_ = lines.empty() ? std::string() : lines.back();
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

} // namespace tessaly::sim
