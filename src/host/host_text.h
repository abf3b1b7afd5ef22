// Small text rules of the host dialogues: splitting the history, reading answers out of
// prompts, and what may be typed into the host at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

/// Splits at CR LF, CR or LF. An empty text gives no lines; a final line break adds none.
std::vector<std::string> split_lines(std::string_view text);

/// The text between the first two double quotes of `line`; empty when there are not two.
std::string quoted_text(std::string_view line);

/// The x and y texts of a prompt showing a point as "<x,y,z>" (or "<x,y>"); nothing when the
/// prompt has no "<" ... ">".
std::optional<std::pair<std::string, std::string>> point_texts_of_prompt(std::string_view prompt);

/// True when the text holds no control character (line breaks included): safe to type as
/// part of a host input.
bool is_safe_host_text(std::string_view text);

/// True when the text is also free of spaces, so the host takes it as one input.
bool is_safe_host_word(std::string_view text);

} // namespace tessaly
