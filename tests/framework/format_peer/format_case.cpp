/*
 * Turns the lines of a case file into format cases and computes the answer to each one in the form
 * the peer writes. ReadCases expands ranges and passes every resulting line to AppendCase, which
 * splits it at tabs and checks that the arguments carry a type. The argument values are parsed
 * later, when Format calls ParseArgument, so a bad number surfaces there and not while reading.
 * Beside the result, an answer carries the bits of its floating-point arguments, so a difference
 * in reading a number can be told from a difference in formatting it.
 */
#include "tests/framework/format_peer/format_case.h"

#include <bit>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace format_peer {
namespace {

struct TextObject {
  std::string text;
  std::string ToString() const { return text; }
};

// Stands in for a short when the peer's fault is reproduced. Under a format starting with X or x
// the value is cast to unsigned short first, so -1 is formatted as 65535; under other formats it
// stays -1.
struct MonoShort {
  short value = 0;
  void AppendTo(std::string& out, std::string_view spec) const {
    if (!spec.empty() && (spec.front() == 'X' || spec.front() == 'x')) {
      Velmora::AppendFormatted(out, static_cast<unsigned short>(value), spec);
    } else {
      Velmora::AppendFormatted(out, value, spec);
    }
  }
};

// Returns at least one field, even for an empty line, so the caller may use front() unchecked.
// Neighbouring tabs give empty fields. The views point into the given line and must not outlive
// it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The whole text has to be consumed and fit the type: "12x" stops early, "70000" overflows a
// short, and both throw. The argument is passed along only for the message.
template <class Number>
Number ParseNumber(std::string_view text, std::string_view argument, int base = 10) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("format peer: cannot read the value of \"" + std::string(argument) +
                                "\"");
  }
  return value;
}

template <class Floating>
Floating ParseFloating(std::string_view text, std::string_view argument) {
  Floating value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out of range still gives the nearest value (zero or infinity), as the runtime reads it.
  if ((error != std::errc() && error != std::errc::result_out_of_range) ||
      end != text.data() + text.size()) {
    throw std::invalid_argument("format peer: cannot read the value of \"" + std::string(argument) +
                                "\"");
  }
  return value;
}

template <class Unsigned>
std::string Hex(Unsigned bits) {
  std::string text(sizeof(Unsigned) * 2, '0');
  // Digits are filled from the right, four bits at a time, and the width is fixed by the type, so
  // 1.0f gives "3f800000" and zero keeps its leading zeros.
  for (std::size_t i = text.size(); i-- > 0; bits >>= 4) text[i] = "0123456789abcdef"[bits & 0xF];
  return text;
}

void AppendCase(std::vector<FormatCase>& cases, std::string_view line, int sourceLine) {
  const std::vector<std::string_view> fields = SplitTabs(line);
  FormatCase formatCase;
  formatCase.format = std::string(fields.front());
  for (std::size_t i = 1; i < fields.size(); ++i) formatCase.arguments.emplace_back(fields[i]);
  formatCase.sourceLine = sourceLine;
  for (const std::string& argument : formatCase.arguments) {
    // A trailing tab yields an empty argument, which has no colon and is rejected here too.
    if (argument.find(':') == std::string::npos && argument != "null") {
      throw std::invalid_argument("format peer: line " + std::to_string(sourceLine) +
                                  ": argument \"" + argument + "\" has no type");
    }
  }
  cases.push_back(std::move(formatCase));
}

}  // namespace

// Reverses the split made by SplitTabs. A case from a range comes out expanded, with its numbers
// in place of each '@'.
std::string FormatCase::Line() const {
  std::string line = format;
  for (const std::string& argument : arguments) line += '\t' + argument;
  return line;
}

std::vector<FormatCase> ReadCases(std::istream& input) {
  std::vector<FormatCase> cases;
  std::string line;
  int number = 0;
  while (std::getline(input, line)) {
    // Counted before blank lines and comments are skipped, so error messages match the line
    // numbers of the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (line.front() != '@') {
      AppendCase(cases, line, number);
      continue;
    }
    const std::size_t tab = line.find('\t');
    // Without a tab, tab - 1 is still a huge count that substr clamps to the end of the line, so
    // cutting the range before the check below is well defined.
    const std::string_view range = std::string_view(line).substr(1, tab - 1);
    const std::size_t dots = range.find("..");
    if (tab == std::string::npos || dots == std::string_view::npos) {
      throw std::invalid_argument("format peer: line " + std::to_string(number) +
                                  ": a range is written \"@A..B<TAB>case\"");
    }
    const int first = ParseNumber<int>(range.substr(0, dots), range);
    const int last = ParseNumber<int>(range.substr(dots + 2), range);
    const std::string pattern = line.substr(tab + 1);
    // Both ends are included, and a first number above the last gives no cases. "@1..2" followed
    // by a tab and "{0:D@}" gives "{0:D1}" and "{0:D2}", both with this line's number.
    for (int value = first; value <= last; ++value) {
      std::string expanded;
      for (const char c : pattern) {
        if (c == '@') {
          expanded += std::to_string(value);
        } else {
          expanded += c;
        }
      }
      AppendCase(cases, expanded, number);
    }
  }
  return cases;
}

ParsedArgument ParseArgument(std::string_view argument) {
  if (argument == "null") return {Velmora::FormatValue(static_cast<const char*>(nullptr)), {}};
  // Only the first colon separates type from value, so "s:a:b" is the text "a:b".
  const std::size_t colon = argument.find(':');
  const std::string_view type = argument.substr(0, colon);
  const std::string_view text =
      colon == std::string_view::npos ? std::string_view() : argument.substr(colon + 1);
  if (type == "i") return {ParseNumber<int>(text, argument), {}};
  if (type == "l") return {ParseNumber<long long>(text, argument), {}};
  if (type == "u") return {ParseNumber<unsigned>(text, argument), {}};
  if (type == "ul") return {ParseNumber<unsigned long long>(text, argument), {}};
  if (type == "sh") return {ParseNumber<short>(text, argument), {}};
  if (type == "b" && (text == "True" || text == "False")) return {text == "True", {}};
  if (type == "c" && text.size() == 1) return {text.front(), {}};
  if (type == "s") return {std::string(text), {}};
  if (type == "o") return {TextObject{std::string(text)}, {}};
  // The bits are taken from the value after parsing, so d and dx report them in the same form:
  // "dx:3ff0000000000000" is 1.0 and gives those digits back.
  if (type == "d" || type == "dx") {
    const double value =
        type == "d" ? ParseFloating<double>(text, argument)
                    : std::bit_cast<double>(ParseNumber<std::uint64_t>(text, argument, 16));
    return {value, Hex(std::bit_cast<std::uint64_t>(value))};
  }
  if (type == "f" || type == "fx") {
    const float value = type == "f"
                            ? ParseFloating<float>(text, argument)
                            : std::bit_cast<float>(ParseNumber<std::uint32_t>(text, argument, 16));
    return {value, Hex(std::bit_cast<std::uint32_t>(value))};
  }
  throw std::invalid_argument("format peer: unknown argument \"" + std::string(argument) + "\"");
}

namespace {

// Arguments are parsed outside the try block, so a malformed one throws to the caller, while a
// failure in formatting becomes part of the answer.
Answer Format(const FormatCase& formatCase, bool monoShorts) {
  Answer answer;
  std::vector<Velmora::FormatValue> values;
  for (const std::string& argument : formatCase.arguments) {
    ParsedArgument parsed = ParseArgument(argument);
    // The short is parsed again from the text after "sh:" because parsed.value already holds it as
    // a FormatValue.
    if (monoShorts && argument.starts_with("sh:")) {
      parsed.value = MonoShort{ParseNumber<short>(std::string_view(argument).substr(3), argument)};
    }
    if (!parsed.bits.empty()) {
      // Arguments without bits leave no gap: f:1, i:2, f:2 give "3f800000,40000000".
      if (!answer.bits.empty()) answer.bits += ',';
      answer.bits += parsed.bits;
    }
    values.push_back(std::move(parsed.value));
  }
  try {
    answer.result = "=" + Velmora::FormatArguments(formatCase.format, values);
  } catch (const Velmora::FormatError&) {
    answer.result = "!" + std::string(kFormatErrorName);
  } catch (const std::exception& error) {
    answer.result = "!unexpected: " + std::string(error.what());
  }
  return answer;
}

}  // namespace

Answer FormatWithProject(const FormatCase& formatCase) { return Format(formatCase, false); }

Answer FormatWithMonoShortFault(const FormatCase& formatCase) { return Format(formatCase, true); }

// Splits at the first tab only, so tabs inside the formatted text survive. A line without a tab is
// taken as a result with no bits.
Answer ParseAnswer(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {{}, std::string(line)};
  return {std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
}

}  // namespace format_peer
