#pragma once
// Text forms of logged values and the numbered-placeholder format ("{0} of {1}") shared by
// the log classes.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace ZKLogText {

template <class T>
inline constexpr bool IsStringLike =
    std::is_convertible_v<const std::decay_t<T>&, std::string_view>;

/// Shortest decimal text that reads back as the same number ("2.5", "0.1", "1e-07").
template <class F>
std::string FloatText(F v) {
    char buf[64];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (static_cast<F>(std::strtod(buf, nullptr)) == v || v != v) break;
    }
    return buf;
}

/// The text form of a value: strings as they are, bool as "true"/"false", numbers in
/// decimal, engine objects by name, null pointers as "null", else whatever ToString() or
/// operator<< gives.
template <class T>
std::string ToText(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<T> && IsStringLike<D>) {
        return v ? std::string(v) : std::string("null");
    } else if constexpr (IsStringLike<D>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<D, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_floating_point_v<D>) {
        return FloatText(v);
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(v);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_base_of_v<eng::Object, D>) {
        return v.Name();
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        if constexpr (std::is_null_pointer_v<D>)
            return "null";
        else
            return v ? ToText(*v) : std::string("null");
    } else if constexpr (std::is_base_of_v<std::exception, D>) {
        return v.what();
    } else if constexpr (requires { v.ToString(); }) {
        return std::string(v.ToString());
    } else {
        std::ostringstream out;
        out << v;
        return out.str();
    }
}

/// Fills "{0}", "{1}", ... of `format` with `args`; "{{" and "}}" give single braces. A
/// placeholder with no such argument or any other text between braces stays as written.
std::string FillNumbered(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::vector<std::string> Texts(const Args&... args) {
    return {ToText(args)...};
}

/// The text forms joined with ", ".
template <class... Args>
std::string Join(const Args&... args) {
    std::string out;
    [[maybe_unused]] bool first = true;
    ((out += first ? "" : ", ", out += ToText(args), first = false), ...);
    return out;
}

/// The line with its context object named after it (" (context: Jar3)"); no context, no suffix.
std::string WithContext(std::string message, const eng::Object* context);

/// The line of an exception: "exception: " and its message.
std::string ExceptionLine(const std::exception& e);
std::string ExceptionLine(const std::exception_ptr& e);

}  // namespace ZKLogText
