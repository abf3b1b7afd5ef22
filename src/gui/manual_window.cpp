// The manual window.
#include "gui/manual_window.h"

#include "gui/form_controls.h"
#include "gui/platform_viewer.h"
#include "gui/screen_fit.h"
#include "platform/cp932.h"
#include "platform/cp932_utf8.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace tessaly {
namespace {

// The text is walked one UTF-8 sequence at a time, and a single invalid sequence rejects the whole
// text. Empty text counts as valid.
bool valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const auto c = cp932::detail::decode_utf8(text);
        if (!c.valid) return false;
        text.remove_prefix(c.length);
    }
    return true;
}

} // namespace

std::optional<std::string> read_manual_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() means a read error; the fail and eof flags are expected after reading to the end.
    if (in.bad()) return std::nullopt;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    std::string text;
    // When the byte order mark is present, it is stripped and the rest is taken as UTF-8 without
    // validation.
    if (bytes.starts_with(bom)) {
        text = bytes.substr(bom.size());
    } else if (valid_utf8(bytes)) {
        text = std::move(bytes);
    } else if (const auto decoded = cp932::to_utf8(bytes)) {
        text = *decoded;
    } else {
        return std::nullopt;
    }
    std::string lf;
    lf.reserve(text.size());
    // A '\r' is dropped only when a '\n' follows it, so lone carriage returns stay. For example,
    // "a\r\nb\r" becomes "a\nb\r".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    return lf;
}

ManualWindow::ManualWindow(QWidget* parent) : QDialog(parent), text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ManualWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    text_->setObjectName(QStringLiteral("ManualText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The manual lines up its columns with spaces: a fixed-pitch font.
    QFont font(fixed_face());
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    text_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(680, 600);
}

void ManualWindow::show_text(const std::string& file_name, std::string_view text) {
    setWindowTitle(form::qt(file_name));
    text_->setPlainText(form::qt(text));
    show();
    keep_on_screen(this);
    // The window is reused, so raise and activateWindow bring a window that is already open to the
    // front.
    raise();
    activateWindow();
}

} // namespace tessaly
