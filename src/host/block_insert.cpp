// insert_dxf_block: write the block file, have the host insert, explode and purge it.
#include "dxf/dxf_writer.h"
#include "host/block_file.h"
#include "host/host_link.h"
#include "host/host_text.h"
#include "platform/cp932.h"

#include <fstream>
#include <system_error>

namespace tessaly {
namespace {

// The host's own limits on a block name and on a file path.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxPathBytes = 259;

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.flush();
}

} // namespace

struct HostLink::PreparedBlock {
    std::string block;
    std::filesystem::path file;
    std::string path;
    std::string bytes;
};

std::string HostLink::prepare_block(std::string_view name, std::string_view entities,
                                    std::string_view point, PreparedBlock* prepared) {
    const std::string block = safe_block_name(name);
    if (block.empty() || cp932::byte_length(block) > kMaxNameBytes)
        return "ブロック名が長すぎるか空です。";
    if (!is_safe_host_text(point)) return "挿入位置に使えない文字が含まれています。";
    const auto folder = choose_block_folder(block_folders_);
    if (!folder)
        return "ブロックファイルを書き込めるフォルダがありません"
               "（空白を含まない、書き込みのできるフォルダが必要です）。";
    const std::filesystem::path file = *folder / path_of_text(block + ".dxf");
    const std::string path = path_text(file);
    if (cp932::byte_length(path) > kMaxPathBytes)
        return "ブロックファイルのパスが長すぎます: " + path;
    cp932::CodecError codec_error;
    auto bytes = dxf_file_cp932(entities, &codec_error);
    if (!bytes) return "ブロックに CP932 で書けない文字があります: " + codec_error.message;
    if (prepared) *prepared = {block, file, path, std::move(*bytes)};
    return {};
}

std::string HostLink::check_block(std::string_view name, std::string_view entities,
                                  std::string_view point) {
    return prepare_block(name, entities, point, nullptr);
}

InsertResult HostLink::insert_dxf_block(std::string_view name, std::string_view entities, int angle,
                                        bool explode, std::string_view point) {
    InsertResult result;
    PreparedBlock prepared;
    result.error = prepare_block(name, entities, point, &prepared);
    if (!result.error.empty()) return result;
    const std::string& block = prepared.block;
    const std::filesystem::path& file = prepared.file;
    if (!write_file(file, prepared.bytes)) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        result.error = "ブロックファイルを書き込めません: " + prepared.path;
        return result;
    }

    Operation operation(*this);
    result.inserted = send_command("-insert " + prepared.path + "\r s 1 r " +
                                   std::to_string(angle) + std::string(point) + "\r");
    if (result.inserted && explode) {
        // A cancelled insertion left nothing to explode: the last object is the user's own.
        if (!command_was_cancelled("-insert")) send_command("_explode l\r\r");
        // The definition goes even after a cancel: the insertion had already loaded it.
        send_command("-purge b " + block + "\rn\r");
    } else if (!result.inserted && abort_requested_ && !host_did_not_answer_ &&
               desktop_.exists(host_prompt_window_)) {
        // Aborted while the host waits for the insertion point: end the insertion here, or
        // the user's next click would place the block, and take its definition out again.
        end_running_command();
        clear_abort();
        if (read_prompt() == idle_prompt_) send_command("-purge b " + block + "\rn\r");
        request_abort(); // the request still ends as aborted
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return result;
}

} // namespace tessaly
