// Dialogs answered by a script: message boxes are recorded, questions take queued answers, and
// nothing ever waits for a person.
#pragma once

#include "gui/dialogs.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

struct ShownMessage {
    MessageKind kind;
    std::string text;
};

class ScriptedDialogs final : public Dialogs {
  public:
    void show_message(MessageKind kind, const std::string& text) override {
        messages.push_back({kind, text});
        if (on_message) on_message(messages.back());
    }
    std::optional<std::string> ask_text(const std::string& title,
                                        const std::string& prompt) override {
        questions.push_back(title + "|" + prompt);
        if (text_answers.empty()) {
            ADD_FAILURE() << "unexpected input query: " << title << " / " << prompt;
            return std::nullopt;
        }
        auto answer = text_answers.front();
        text_answers.pop_front();
        return answer;
    }
    std::optional<std::string> choose_version(const std::string& current) override {
        version_dialogs.push_back(current);
        if (version_answers.empty()) {
            ADD_FAILURE() << "unexpected version dialog";
            return std::nullopt;
        }
        auto answer = version_answers.front();
        version_answers.pop_front();
        return answer;
    }

    std::optional<std::filesystem::path> choose_open_file() override {
        ++open_dialogs;
        if (file_answers.empty()) {
            ADD_FAILURE() << "unexpected open-file dialog";
            return std::nullopt;
        }
        auto answer = file_answers.front();
        file_answers.pop_front();
        return answer;
    }
    /// Every message box shown, in order.
    std::vector<ShownMessage> messages;
    /// Runs as each message box shows (the palette's state at that moment can be checked).
    std::function<void(const ShownMessage&)> on_message;
    /// "title|prompt" of each input query.
    std::vector<std::string> questions;
    /// Answers to the input queries; nothing: cancelled.
    std::deque<std::optional<std::string>> text_answers;
    /// The version each version dialog opened on.
    std::vector<std::string> version_dialogs;
    /// Answers to the version dialog; nothing: cancelled.
    std::deque<std::optional<std::string>> version_answers;
    /// How often the open-file dialog showed, and its answers; nothing: cancelled.
    int open_dialogs = 0;
    std::deque<std::optional<std::filesystem::path>> file_answers;
};

} // namespace tessaly::testing
