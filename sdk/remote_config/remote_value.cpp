/*
 * Turns remote texts into numbers or choices through strict parsers that answer nullopt when a
 * text does not fit. Apply uses the same parsers purely as a check, chosen by the key's kind. It
 * drops the parsed value and returns either the text unchanged or the current one.
 */
#include "sdk/remote_config/remote_value.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/debug.h"

namespace Tarnwell::HyperCasual {
namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes no leading '+', as the culture-independent parse does.
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  T value{};
  const auto [end, error] = std::from_chars(first, last, value);
  // Both tests are needed: "12px" parses as 12 without an error but stops at the p, short of last.
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> RemoteValue::ParseInt(std::string_view text) { return ParseWhole<int>(text); }

std::optional<double> RemoteValue::ParseDecimal(std::string_view text) {
  std::optional<double> value = ParseWhole<double>(text);
  // from_chars accepts "inf" and "nan" as whole texts, so they have to be refused here.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> RemoteValue::ParseOrAnd(std::string_view text) {
  if (text == "OR" || text == "AND") return std::string(text);
  return std::nullopt;
}

std::string RemoteValue::Apply(std::string_view key, RemoteValueKind kind, std::string_view text,
                               std::string current) {
  if (text.empty()) return current;
  bool readable = true;
  switch (kind) {
    case RemoteValueKind::Int:
      readable = ParseInt(text).has_value();
      break;
    case RemoteValueKind::Decimal:
      readable = ParseDecimal(text).has_value();
      break;
    case RemoteValueKind::OrAnd:
      readable = ParseOrAnd(text).has_value();
      break;
    case RemoteValueKind::Text:
      break;
  }
  // No normalising: "+20" passes as an Int and is returned as "+20".
  if (readable) return std::string(text);
  engine::Debug::LogWarning("RemoteValue: the remote value '" + std::string(text) + "' of " + std::string(key) +
                            " cannot be read; keeping " + current);
  return current;
}

}  // namespace Tarnwell::HyperCasual
