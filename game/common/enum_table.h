#pragma once
// One table per game enumeration gives its values, their names and their count, so a value
// added to the table is named in logs and analytics and visited by every loop over the
// enumeration, with no count to keep by hand. Beside each enumeration:
//
//   inline constexpr auto kStageNameTable = std::to_array<EnumEntry<StageName>>({
//       {StageName::None, "None"}, {StageName::Mugungwha, "Mugungwha"}, ...});
//   constexpr const auto& EnumTable(StageName) { return kStageNameTable; }
//
// EnumTable is found by argument-dependent lookup; the table lists the values in order.
#include <array>
#include <cstddef>
#include <string_view>

namespace marudo {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
concept TabledEnum = requires(E e) { EnumTable(e); };

// Every value of the table, in table order.
template <TabledEnum E>
constexpr auto EnumValues() {
  constexpr const auto& table = EnumTable(E{});
  std::array<E, table.size()> values{};
  for (std::size_t i = 0; i < table.size(); ++i) values[i] = table[i].value;
  return values;
}

template <TabledEnum E>
constexpr int EnumValueCount(E = E{}) {
  return static_cast<int>(EnumTable(E{}).size());
}

// The enumerator name ("Mugungwha"); "Unknown" for a value outside the table.
template <TabledEnum E>
constexpr std::string_view ToString(E value) {
  for (const auto& entry : EnumTable(E{})) {
    if (entry.value == value) return entry.name;
  }
  return "Unknown";
}

}  // namespace marudo
