#pragma once
// Composite formatting shared by the framework's texts, as the classic .NET runtime's
// String.Format does it with the invariant culture (Mono 6.8 is the reference it is tested
// against): "{index[,alignment][:format]}" holes filled from positional arguments, "{{" and
// "}}" for literal braces, also inside a format. A double shows 15 significant digits and a
// float 7 unless the format asks for more (G16-G99, E15-E99: 17 and 9); R gives those 15 (7)
// when they read back as the same value, else 17 (9); -0.0 prints "0".
//
// Integers and floating point take the standard formats C, D, E, F, G, N, P, R, X with a
// precision of up to two digits (D and X for integers only, R for floating point only) and
// custom patterns ("#,##0.00;(#,##0.00);zero", "0.0E+00", "0%"). Ties round half away from
// zero. NaN and infinities print "NaN", "Infinity", "-Infinity" whatever the format. Text,
// bool ("True"/"False"), char and objects (through `ToString()`, `AppendTo(out, spec)` or
// operator<<) ignore the format part. The alignment pads with spaces to a width counted in
// UTF-16 units; a negative one pads on the right. Enumerations format as their number.
#include <concepts>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Velmora {

// Raised for a malformed format text, a hole whose argument was not given, or a format letter
// the value's type does not take. The message names the problem and the format text.
class FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

namespace format_detail {

void AppendText(std::string& out, std::string_view text, std::string_view spec);
void AppendBool(std::string& out, bool value, std::string_view spec);
// `bits` is the width of the value's type: X writes a negative value's two's complement in it.
void AppendSigned(std::string& out, long long value, std::string_view spec, int bits);
void AppendUnsigned(std::string& out, unsigned long long value, std::string_view spec);
void AppendFloating(std::string& out, double value, std::string_view spec);
// A float shows digits of its own precision (0.1f writes "0.1", not its double expansion).
void AppendSingle(std::string& out, float value, std::string_view spec);

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept HasAppendTo = requires(const T& value, std::string& out, std::string_view spec) {
  value.AppendTo(out, spec);
};

template <class T>
concept Streamable = requires(std::ostream& stream, const T& value) { stream << value; };

}  // namespace format_detail

// True for every type the formatter knows how to write.
template <class T>
concept Formattable =
    std::is_arithmetic_v<T> || std::is_enum_v<T> ||
    std::is_convertible_v<const T&, std::string_view> || format_detail::HasAppendTo<T> ||
    format_detail::HasToString<T> || format_detail::Streamable<T>;

// Writes one value, honouring the format part of a hole ("X4", "0.00", ...; empty for none).
template <class T>
  requires Formattable<T>
void AppendFormatted(std::string& out, const T& value, std::string_view spec) {
  if constexpr (std::is_same_v<T, bool>) {
    format_detail::AppendBool(out, value, spec);
  } else if constexpr (std::is_same_v<T, char>) {
    format_detail::AppendText(out, std::string_view(&value, 1), spec);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    format_detail::AppendSigned(out, static_cast<long long>(value), spec,
                                static_cast<int>(sizeof(T) * 8));
  } else if constexpr (std::is_integral_v<T>) {
    format_detail::AppendUnsigned(out, static_cast<unsigned long long>(value), spec);
  } else if constexpr (std::is_same_v<T, float>) {
    format_detail::AppendSingle(out, value, spec);
  } else if constexpr (std::is_floating_point_v<T>) {
    format_detail::AppendFloating(out, static_cast<double>(value), spec);
  } else if constexpr (std::is_enum_v<T>) {
    // Enumerations have no names here: they format as their number.
    using Underlying = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<Underlying>) {
      format_detail::AppendSigned(out, static_cast<long long>(value), spec,
                                  static_cast<int>(sizeof(Underlying) * 8));
    } else {
      format_detail::AppendUnsigned(out, static_cast<unsigned long long>(value), spec);
    }
  } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
    format_detail::AppendText(out, value != nullptr ? std::string_view(value) : std::string_view(),
                              spec);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    format_detail::AppendText(out, std::string_view(value), spec);
  } else if constexpr (format_detail::HasAppendTo<T>) {
    value.AppendTo(out, spec);
  } else if constexpr (format_detail::HasToString<T>) {
    format_detail::AppendText(out, std::string(value.ToString()), spec);
  } else {
    std::ostringstream stream;
    stream << value;
    format_detail::AppendText(out, stream.str(), spec);
  }
}

// A non-owning view of one argument: valid only while the value it was made from lives, so
// it is meant for parameters of a formatting call, never for storage.
class FormatArgument {
 public:
  template <class T>
    requires(Formattable<T> && !std::is_same_v<T, FormatArgument>)
  FormatArgument(const T& value)  // NOLINT(google-explicit-constructor): used as a parameter
      : value_(&value), append_(&AppendThunk<T>) {}

  void AppendTo(std::string& out, std::string_view spec) const { append_(out, value_, spec); }

 private:
  template <class T>
  static void AppendThunk(std::string& out, const void* value, std::string_view spec) {
    AppendFormatted(out, *static_cast<const T*>(value), spec);
  }

  const void* value_;
  void (*append_)(std::string&, const void*, std::string_view);
};

// An owned argument for argument arrays that outlive the expression that made them.
class FormatValue {
 public:
  template <class T>
    requires(Formattable<std::decay_t<T>> && !std::is_same_v<std::decay_t<T>, FormatValue>)
  FormatValue(T&& value)  // NOLINT(google-explicit-constructor): array literals stay short
      : holder_(MakeHolder(std::forward<T>(value))) {}

  void AppendTo(std::string& out, std::string_view spec) const { holder_->AppendTo(out, spec); }
  std::string ToString() const {
    std::string out;
    AppendTo(out, {});
    return out;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
    virtual void AppendTo(std::string& out, std::string_view spec) const = 0;
  };
  template <class T>
  struct TypedHolder final : Holder {
    explicit TypedHolder(T v) : value(std::move(v)) {}
    void AppendTo(std::string& out, std::string_view spec) const override {
      AppendFormatted(out, value, spec);
    }
    T value;
  };

  template <class T>
  static std::shared_ptr<const Holder> MakeHolder(T&& value) {
    using Decayed = std::decay_t<T>;
    // Character arrays and pointers are copied as text so the value owns its characters.
    if constexpr (std::is_convertible_v<const Decayed&, std::string_view> &&
                  !std::is_same_v<Decayed, std::string>) {
      if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) {
        if (value == nullptr) return std::make_shared<TypedHolder<std::string>>(std::string());
      }
      return std::make_shared<TypedHolder<std::string>>(std::string(std::string_view(value)));
    } else {
      return std::make_shared<TypedHolder<Decayed>>(std::forward<T>(value));
    }
  }

  std::shared_ptr<const Holder> holder_;
};

// Appends the formatted text to `out`; throws FormatError.
void AppendFormat(std::string& out, std::string_view format,
                  std::span<const FormatArgument> arguments);

std::string FormatArguments(std::string_view format, std::span<const FormatArgument> arguments);
std::string FormatArguments(std::string_view format, std::span<const FormatValue> arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatArguments(format, std::span<const FormatArgument>{});
  } else {
    const FormatArgument arguments[] = {FormatArgument(args)...};
    return FormatArguments(format, std::span<const FormatArgument>(arguments));
  }
}

}  // namespace Velmora
