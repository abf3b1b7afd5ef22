// The XY coordinate page without its window: decoding the source, the data check, the
// coordinate file between the check and the generator, and the block of points, segments or
// one polyline.
#pragma once

#include "draw/block_plan.h"
#include "draw/draw_request.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"
#include "platform/desktop.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The page's controls as plain values.
struct XyPage {
    std::string source = "クリップボード"; ///< ComboBox10 データ
    std::string kind = "ポリライン";       ///< ComboBox11 種類
    bool closed = false;                   ///< CheckBox9 閉じる
    bool coordinates = false;              ///< CheckBox10 座標
};

inline constexpr std::array<std::string_view, 2> xy_sources = {"クリップボード", "ファイル"};
inline constexpr std::array<std::string_view, 3> xy_kinds = {"点", "線分", "ポリライン"};

/// The page's controls, in the order a person meets them.
inline constexpr std::array<PageControlName, 4> xy_controls = {{
    {"ComboBox10", "データ"},
    {"ComboBox11", "種類"},
    {"CheckBox9", "閉じる"},
    {"CheckBox10", "座標"},
}};

/// The control a name or label stands for; nothing for a name the page lacks.
std::optional<std::string_view> xy_control(std::string_view name_or_label);
/// Sets one control as a person would; the error text, leaving the page unchanged.
std::optional<std::string> set_xy_control(XyPage& page, std::string_view name,
                                          std::string_view value);

/// The lines of a coordinate source's bytes: UTF-8 after its byte-order mark, UTF-16 after
/// either of its marks, CP932 otherwise. Nothing when the bytes are not text of that encoding.
std::optional<std::vector<std::string>> decode_coordinate_text(std::string_view bytes);

/// The coordinate data check: keeps the first unbroken run of numeric pairs as "x,y" lines.
/// Empty when a pair is left, else the message to show.
std::string check_xy_data(std::vector<std::string>& lines);

/// Writes the cleaned lines (CR LF after each, CP932); false when the file was not written.
bool write_coordinate_file(const std::filesystem::path& file,
                           const std::vector<std::string>& lines);
/// The lines of the coordinate file; nothing when it cannot be read.
std::optional<std::vector<std::string>> read_coordinate_file(const std::filesystem::path& file);

/// The block name's time part: local date and time as digits, "20141015153012".
std::string xy_time_stamp();

/// The data as one block placed by the user: POINTs or LINEs or one POLYLINE, and the
/// coordinates as texts when asked for.
BlockPlan xy_data_block(const XyPage& page, const std::vector<std::string>& lines,
                        std::string_view direction, const struct_dxf_layer& layers,
                        std::string_view time_stamp);

/// Where the page's data comes from and where it goes.
struct XyEnvironment {
    /// The source's lines: the clipboard's or those of a chosen file. Nothing: the user
    /// cancelled the file dialog (the request ends silently). A message: the source could not
    /// be read.
    std::function<std::optional<std::vector<std::string>>(std::string& message)> read_source;
    /// The coordinate file between the check and the generator.
    std::filesystem::path coordinate_file;
    /// Where the cleaned lines go at the end (the clipboard); may be empty.
    std::function<void(const std::string& text)> put_text;
    /// The block name's time part; empty: xy_time_stamp.
    std::function<std::string()> time_stamp;
};

/// The page's part of a request: the source read and checked and the coordinate file written
/// by the check, the block from the file by the generator, then the cleaned lines handed on
/// and the file deleted.
PageRequest xy_request(const XyPage& page, XyEnvironment environment);

} // namespace tessaly
