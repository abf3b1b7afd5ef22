// TabSheet8 (ＸＹ座標): the XY coordinate import page's controls.
#include "gui/xy_page_widget.h"

#include "draw/xy_data.h"
#include "gui/form_controls.h"
#include "host/block_file.h"
#include "host/host_text.h"

#include <fstream>
#include <iterator>

namespace tessaly {

using namespace form;

// The source starts on クリップボード (index 0) and the kind on ポリライン (index 2); both check boxes sit
// beside their labels, 2 px above the label row.
XyPageWidget::XyPageWidget(QWidget* parent) : PalettePage(parent) {
    setObjectName(QStringLiteral("TabSheet8"));
    label(this, "", QStringLiteral("データ"), kLeft, kLabelRow[0]);
    coordinates_ = check_box(this, "CheckBox10", QStringLiteral("座標"), false, kBesideLabel,
                             kLabelRow[0] - 2);
    source_ = list_combo(this, "ComboBox10",
                         {QStringLiteral("クリップボード"), QStringLiteral("ファイル")}, 0, kLeft,
                         kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[1]);
    closed_ = check_box(this, "CheckBox9", QStringLiteral("閉じる"), false, kBesideLabel,
                        kLabelRow[1] - 2);
    kind_ = list_combo(this, "ComboBox11",
                       {QStringLiteral("点"), QStringLiteral("線分"), QStringLiteral("ポリライン")},
                       2, kLeft, kControlRow[1], kFullWidth);
}

void XyPageWidget::activated() {
    // Activating this page always turns arrow mode off.
    emit arrow_mode_requested(false);
}

XyPage XyPageWidget::page() const {
    // The combo texts are copied exactly as shown; read_source later compares the source text with
    // "ファイル".
    XyPage page;
    page.source = utf8(source_->currentText());
    page.kind = utf8(kind_->currentText());
    page.closed = closed_->isChecked();
    page.coordinates = coordinates_->isChecked();
    return page;
}

PageRequest XyPageWidget::request() const {
    // Without a desktop or dialogs the result is an empty PageRequest; otherwise the lambdas
    // capture the page by value and take raw pointers, so Desktop and Dialogs must outlive the
    // request.
    if (desktop_ == nullptr || dialogs_ == nullptr) return {};
    const XyPage page = this->page();
    Desktop* desktop = desktop_;
    Dialogs* dialogs = dialogs_;
    XyEnvironment env;
    env.read_source = [page, desktop,
                       dialogs](std::string& message) -> std::optional<std::vector<std::string>> {
        // Any source other than ファイル reads the clipboard; a missing clipboard text gives an empty
        // list rather than nullopt, so no message is set.
        if (page.source != "ファイル") {
            const std::optional<std::string> text = desktop->clipboard_text();
            return text ? split_lines(*text) : std::vector<std::string>{};
        }
        const std::optional<std::filesystem::path> file = dialogs->choose_open_file();
        // Cancelling the file choice returns nullopt and leaves the message untouched.
        if (!file) return std::nullopt;
        std::ifstream in(*file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Reading to the end sets both eof and fail, so only a failure before the end counts as a
        // read error.
        if (!in && !in.eof()) {
            message = "ファイルを読めません: " + path_text(*file);
            return std::nullopt;
        }
        std::optional<std::vector<std::string>> lines = decode_coordinate_text(bytes);
        // A decoding failure also gives nullopt, this time with a message naming the file.
        if (!lines) message = "ファイルの文字を読めません: " + path_text(*file);
        return lines;
    };
    // The coordinate file is copied as it is when the request is made.
    env.coordinate_file = coordinate_file_;
    // The text put out by the request goes to the clipboard.
    env.put_text = [desktop](const std::string& text) { desktop->set_clipboard_text(text); };
    return xy_request(page, std::move(env));
}

} // namespace tessaly
