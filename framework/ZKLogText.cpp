/*
 * Builds the text of log lines: numbered placeholders filled in, a context object's name appended,
 * exceptions turned into messages.
 */
#include "framework/ZKLogText.h"

namespace ZKLogText {

std::string FillNumbered(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the literal "{0}" and
        // not the first argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            // Rejects "{}" and allows at most nine digits, so index stays at or below 999999999
            // and cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 10) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                bool number = true;
                size_t index = 0;
                for (char d : digits) {
                    if (d < '0' || d > '9')
                        number = false;
                    else
                        index = index * 10 + static_cast<size_t>(d - '0');
                }
                if (number && index < args.size()) {
                    out += args[index];
                    // Resumes after the closing brace; inserted text is not scanned again, so an
                    // argument containing "{1}" stays as it is.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string WithContext(std::string message, const eng::Object* context) {
    if (context) message += " (context: " + context->Name() + ")";
    return message;
}

std::string ExceptionLine(const std::exception& e) {
    return std::string("exception: ") + e.what();
}

std::string ExceptionLine(const std::exception_ptr& e) {
    // Rethrowing a null exception_ptr is undefined, so the empty case is answered first.
    if (!e) return "exception: none";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ExceptionLine(ex);
    } catch (...) {
        return "exception: unknown error";
    }
}

}  // namespace ZKLogText
