// A desktop that passes everything on to another one and keeps every text delivered to a
// window as typed input (copy-data and paste), for the command line's --typed and the tests.
#pragma once

#include "platform/desktop.h"

#include <string>
#include <vector>

namespace tessaly {

class RecordingDesktop final : public Desktop {
  public:
    explicit RecordingDesktop(Desktop& inner) : inner_(inner) {}

    /// The texts delivered, in order, UTF-8: a copy-data payload up to its zero, or the
    /// clipboard's text at a paste.
    const std::vector<std::string>& delivered() const { return delivered_; }
    void clear_delivered() { delivered_.clear(); }

    std::vector<WindowId> top_windows() override { return inner_.top_windows(); }
    std::vector<WindowId> descendants(WindowId parent) override {
        return inner_.descendants(parent);
    }
    bool exists(WindowId window) override { return inner_.exists(window); }
    std::string title(WindowId window) override { return inner_.title(window); }
    std::string class_name(WindowId window) override { return inner_.class_name(window); }
    bool is_visible(WindowId window) override { return inner_.is_visible(window); }
    std::optional<std::string> get_text(WindowId window, std::size_t max_bytes) override {
        return inner_.get_text(window, max_bytes);
    }
    bool copy_data(WindowId window, std::uint32_t id, std::string_view bytes) override;
    bool paste(WindowId window) override;
    bool post_null(WindowId window) override { return inner_.post_null(window); }
    bool minimize(WindowId window) override { return inner_.minimize(window); }
    bool bring_to_foreground(WindowId window) override {
        return inner_.bring_to_foreground(window);
    }
    bool set_clipboard_text(std::string_view utf8) override {
        return inner_.set_clipboard_text(utf8);
    }
    bool clear_clipboard() override { return inner_.clear_clipboard(); }
    std::optional<std::string> clipboard_text() override { return inner_.clipboard_text(); }
    std::uint32_t clipboard_sequence() override { return inner_.clipboard_sequence(); }
    std::uint32_t tick_count() override { return inner_.tick_count(); }
    void pump_messages() override { inner_.pump_messages(); }
    void wait_for_events(std::uint32_t max_ms) override { inner_.wait_for_events(max_ms); }

  private:
    Desktop& inner_;
    std::vector<std::string> delivered_;
};

} // namespace tessaly
