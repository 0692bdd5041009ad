#pragma once
// Cases for comparing the composite formatter with the runtime it follows: the case file the
// C# peer and the C++ side both read, and what each side's answer looks like.
//
// A case file has one case per line: the format, then each argument as type:value, separated
// by tabs. Types: i (int), l (long), u (unsigned), ul (unsigned long), sh (short), f and d
// (float and double from decimal text), fx and dx (the same from their bits in hex), b (bool:
// True or False), c (a char), s (text), o (an object whose text form is the value), null.
// Lines starting with '#' and blank lines are skipped. "@A..B<TAB>case" stands for the case
// once for every number from A to B, each '@' in it replaced by the number.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/composite_format.h"

namespace format_peer {

struct FormatCase {
  std::string format;
  std::vector<std::string> arguments;  // "type:value" as written
  int sourceLine = 0;                  // 1-based line in the case file, 0 when generated

  // The case as one line of the file given to the peer.
  std::string Line() const;
};

// Throws std::invalid_argument naming the line for a malformed case or range.
std::vector<FormatCase> ReadCases(std::istream& input);

struct ParsedArgument {
  Velmora::FormatValue value;
  std::string bits;  // lower-case hex of a float's or double's bits, empty for other types
};

// Throws std::invalid_argument for an unknown type or a value that does not parse.
ParsedArgument ParseArgument(std::string_view argument);

// An answer as the peer writes it: "=" and the text, or "!" and the exception type name.
struct Answer {
  std::string bits;  // comma-separated, one per floating-point argument
  std::string result;
};

inline constexpr std::string_view kFormatErrorName = "FormatException";

// The project's answer: FormatError is the runtime's FormatException; any other exception is
// reported by its message as "!unexpected: ...", which no peer answer matches.
Answer FormatWithProject(const FormatCase& formatCase);

// The answer Mono gives by its own fault: a short formatted as its unsigned value under any
// format that starts with X or x, custom patterns included ("Xa0" of -3: "Xa65533"). A
// difference this reproduces is the peer's fault, not ours.
Answer FormatWithMonoShortFault(const FormatCase& formatCase);

// One line of the peer's output.
Answer ParseAnswer(std::string_view line);

}  // namespace format_peer
