// The palette's message boxes and small modal questions behind one seam, so tests can answer
// them without a window ever blocking.
#pragma once

#include "draw/block_plan.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaly {

/// The three message boxes the palette shows, each with a single OK button.
enum class MessageKind {
    confirmation, ///< missing or bad input, capture, busy host
    information,  ///< refusals, help, version box
    critical,     ///< an unexpected error caught in a handler
};

/// The message box kind of a page message.
inline MessageKind message_kind(PageMessage::Kind kind) {
    switch (kind) {
        case PageMessage::Kind::confirmation:
            return MessageKind::confirmation;
        case PageMessage::Kind::information:
            return MessageKind::information;
        case PageMessage::Kind::critical:
            return MessageKind::critical;
    }
    return MessageKind::confirmation;
}

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    /// Shows a modal message box (text in UTF-8, lines ended by "\r\n") and returns once it
    /// is closed.
    virtual void show_message(MessageKind kind, const std::string& text) = 0;
    /// An input query with an empty initial value: the text, or nothing when cancelled.
    virtual std::optional<std::string> ask_text(const std::string& title,
                                                const std::string& prompt) = 0;
    /// The target-version dialog (TForm5) opened on `current`: the chosen version, or nothing
    /// when the dialog was not closed with Ok.
    virtual std::optional<std::string> choose_version(const std::string& current) = 0;
    /// OpenDialog1: a file to read, or nothing when the user cancelled. A desktop without
    /// file dialogs offers none.
    virtual std::optional<std::filesystem::path> choose_open_file() { return std::nullopt; }
};

} // namespace tessaly
