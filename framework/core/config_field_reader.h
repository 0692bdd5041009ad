#pragma once
// Reads a node's fields by name from its JSON object. A missing field keeps the value it has
// (the default); a field of the wrong type or out of its type's range is reported as an error
// naming the file and the field path ("releaseBuildFilterSettings.typeFilter",
// "customCategories[2].category") and also keeps it; in a list, such an element is left out.
// Nested records and lists of records read through a member `void ReadFields(FieldReader&)`
// or a free `ReadFields(FieldReader&, T&)` found by ADL.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/config_report.h"

namespace Velmora::Config {

class FieldReader;

namespace field_detail {
template <class T>
concept MemberFields = requires(T& value, FieldReader& reader) { value.ReadFields(reader); };
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept FreeFields = requires(T& value, FieldReader& reader) { ReadFields(reader, value); };
}  // namespace field_detail

class FieldReader {
 public:
  // `file` names the source in messages; `path` is the field path of `object` ("" at the top).
  // Faults go to `report`, which must outlive the reader.
  FieldReader(const nlohmann::json& object, std::string file, ConfigReport& report, std::string path = {})
      : object_(object), file_(std::move(file)), path_(std::move(path)), report_(report) {}

  bool Has(std::string_view field) const {
    return object_.is_object() && object_.contains(field);
  }
  const nlohmann::json& json() const { return object_; }
  const std::string& file() const { return file_; }

  template <class T>
  void Read(std::string_view field, T& value) const {
    if (!Has(field)) return;
    ReadValue(object_.at(std::string(field)), FieldPath(field), value);
  }

  // Logs the wrong-type error for `fieldPath`; for checks a node makes itself.
  void ReportWrongType(const std::string& fieldPath, const nlohmann::json& found,
                       std::string_view expected) const;
  void ReportInvalid(const std::string& fieldPath, std::string_view problem) const;

 private:
  std::string FieldPath(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
  }

  // False (after logging) when the value keeps its default because the JSON does not fit.
  template <class T>
  bool ReadValue(const nlohmann::json& json, const std::string& path, T& value) const {
    if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) return WrongType(path, json, "a boolean");
      value = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!json.is_number_integer()) return WrongType(path, json, "an integer");
      const bool isUnsigned = json.is_number_unsigned();
      const std::uint64_t asUnsigned = isUnsigned ? json.get<std::uint64_t>() : 0;
      const std::int64_t asSigned = isUnsigned ? 0 : json.get<std::int64_t>();
      bool fits = false;
      if constexpr (std::is_unsigned_v<T>) {
        fits = isUnsigned ? asUnsigned <= std::numeric_limits<T>::max()
                          : asSigned >= 0 && static_cast<std::uint64_t>(asSigned) <=
                                                 std::numeric_limits<T>::max();
      } else {
        fits = isUnsigned ? asUnsigned <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : asSigned >= std::numeric_limits<T>::min() &&
                                asSigned <= std::numeric_limits<T>::max();
      }
      if (!fits) {
        ReportInvalid(path, std::string("is out of range for ") +
                                (std::is_unsigned_v<T> ? "an unsigned " : "a ") +
                                std::to_string(sizeof(T) * 8) + "-bit integer");
        return false;
      }
      value = isUnsigned ? static_cast<T>(asUnsigned) : static_cast<T>(asSigned);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!json.is_number()) return WrongType(path, json, "a number");
      const double number = json.get<double>();
      // A double beyond the field's range would arrive as infinity.
      if (number > static_cast<double>(std::numeric_limits<T>::max()) ||
          number < -static_cast<double>(std::numeric_limits<T>::max())) {
        ReportInvalid(path, "is out of range for a " + std::to_string(sizeof(T) * 8) + "-bit floating-point number");
        return false;
      }
      value = static_cast<T>(number);
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw = static_cast<std::underlying_type_t<T>>(value);
      if (!ReadValue(json, path, raw)) return false;
      value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!json.is_string()) return WrongType(path, json, "a string");
      value = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
      value = json;
    } else if constexpr (field_detail::IsVector<T>::value) {
      // An element that does not fit is left out; the rest of the list is kept.
      if (!json.is_array()) return WrongType(path, json, "a list");
      T items;
      items.reserve(json.size());
      for (std::size_t i = 0; i < json.size(); ++i) {
        typename T::value_type item{};
        if (ReadValue(json[i], path + "[" + std::to_string(i) + "]", item)) {
          items.push_back(std::move(item));
        }
      }
      value = std::move(items);
    } else if constexpr (field_detail::MemberFields<T> || field_detail::FreeFields<T>) {
      if (!json.is_object()) return WrongType(path, json, "an object");
      FieldReader nested(json, file_, report_, path);
      if constexpr (field_detail::MemberFields<T>) {
        value.ReadFields(nested);
      } else {
        ReadFields(nested, value);
      }
    } else {
      static_assert(sizeof(T) == 0, "no way to read this field type from JSON");
    }
    return true;
  }

  bool WrongType(const std::string& path, const nlohmann::json& found,
                 std::string_view expected) const {
    ReportWrongType(path, found, expected);
    return false;
  }

  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  ConfigReport& report_;
};

}  // namespace Velmora::Config
