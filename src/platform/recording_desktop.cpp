// A desktop that keeps every text delivered as typed input.
#include "platform/recording_desktop.h"

#include "platform/cp932.h"

namespace tessaly {

bool RecordingDesktop::copy_data(WindowId window, std::uint32_t id, std::string_view bytes) {
    // Recorded before delivery: the receiver may answer by typing on before this returns.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    delivered_.push_back(cp932::to_utf8(text).value_or(std::string(text)));
    return inner_.copy_data(window, id, bytes);
}

bool RecordingDesktop::paste(WindowId window) {
    delivered_.push_back(inner_.clipboard_text().value_or(std::string()));
    return inner_.paste(window);
}

} // namespace tessaly
