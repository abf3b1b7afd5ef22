// The palette's fixed texts: caption, version box, manual and capture messages.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

inline constexpr std::string_view product_name = "Tessaly";
inline constexpr std::string_view version_text = "Ver.3.30β";

/// The manual beside the executable.
inline constexpr std::string_view manual_file_name = "readme.txt";

inline constexpr std::string_view missing_manual_message =
    "マニュアルはありません。あしからず。\r\n\r\nm(_ _)m";

inline constexpr std::string_view capture_failed_message =
    "ＡｕｔｏＣＡＤが起動していないか、コマンドを入力しているか、対応できないバージョンの可能性"
    "\r\nがあります（ＡｕｔｏＣＡＤのバージョンは、ヘルプメニューの対象バージョンで選択できます）"
    "。\r\n\r\n以上を確認してからヘルプメニューの捕捉を実行して下さい。";

/// The phrase that opens the list of windows the last capture saw.
inline constexpr std::string_view capture_info_phrase = "検出窓一覧表";

/// The palette's caption: the product name, a space and the version text.
inline std::string palette_caption() {
    return std::string(product_name) + " " + std::string(version_text);
}

/// The version box: a title line, the product with the executable's file name, the version.
inline std::string version_box_text(std::string_view executable_file_name) {
    return "バージョン情報\r\n\r\n" + std::string(product_name) + " " +
           std::string(executable_file_name) + "\r\n\r\n" + std::string(version_text);
}

} // namespace tessaly
