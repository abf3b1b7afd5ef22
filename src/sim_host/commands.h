// The host's command groups. Adding a command is adding one Command class to a group's file and
// one line to that group's add_* function; the later rows (line, text, change, select, list,
// dxfout, _qleader, ddedit) go in the same way.
#pragma once

#include "sim_host/command_interpreter.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::sim {

/// copyhist, filedia, qaflags, lastpoint.
void add_system_commands(CommandTable& table);
/// -layer.
void add_layer_commands(CommandTable& table);
/// id.
void add_point_commands(CommandTable& table);
/// -insert, explode, -purge.
void add_block_commands(CommandTable& table);
/// line, text, -text, change.
void add_draw_commands(CommandTable& table);
/// select, list, dxfout, qleader, ddedit.
void add_text_tool_commands(CommandTable& table);
/// What a person tries first: u, erase, circle, zoom, help and "?".
void add_basic_commands(CommandTable& table);

/// The entity whose nearest point is closest to `at`, if that is within `tolerance`;
/// nothing for an empty drawing or a click beside every entity.
std::optional<std::size_t> nearest_entity(const Drawing& drawing, Point at, double tolerance);

// Helpers the commands share.

/// ASCII letters in upper case, other characters kept.
std::string upper_ascii(std::string_view text);
/// True when `word` is one of the keywords (compared without ASCII case).
bool is_keyword(std::string_view word, std::initializer_list<std::string_view> keywords);
/// True when `name` matches a pattern with "*" (any run) and "?" (one character), ASCII case
/// ignored. Characters are compared as UTF-8 code points.
bool matches_wildcard(std::string_view name, std::string_view pattern);
/// True for a name the host accepts for a layer or block: not empty, at most 255 characters,
/// none of < > / \ " : ; ? * | , = `.
bool is_valid_name(std::string_view name);
/// A value as the host shows it: four decimals.
std::string shown(double value);

} // namespace tessaly::sim
