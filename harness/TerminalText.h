#pragma once
// Text the app prints on the terminal that may carry outside bytes (a --scene name, a path):
// control characters are written as \u00XX, as refused paths already are, so a name cannot
// move the cursor, clear the screen or retitle the terminal.

#include <cstdio>
#include <string>
#include <string_view>

/// `text` with every C0 control byte, DEL and the UTF-8 C1 controls (U+0080..U+009F) written
/// as \u00XX; all other bytes as they are.
inline std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned code) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
        out += buffer;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            escape(c);
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}
