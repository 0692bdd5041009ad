/*
 * Picks the argument source by argsCount: none, the parameters span for the marker value,
 * otherwise the numbered slots copied into a list.
 */
#include "framework/core/message_args.h"

namespace Velmora::FilteredLogger {

std::string MessageArgs::GetMessage() const {
  if (argsCount == 0) return std::string(format);
  if (argsCount == kParametersArgsCount) return FormatArguments(format, parameters);
  const std::optional<FormatArgument>* slots[] = {&arg1, &arg2, &arg3};
  std::vector<FormatArgument> arguments;
  arguments.reserve(3);
  for (std::size_t i = 0; i < argsCount && i < 3; ++i) {
    // With argsCount 2, arg1 and arg2 must be set and arg3 is not looked at; if arg2 is empty, the
    // error names argument 2.
    if (!slots[i]->has_value()) {
      throw FormatError("Format: MessageArgs counts " + std::to_string(argsCount) +
                        " arguments but argument " + std::to_string(i + 1) + " is not set for \"" +
                        std::string(format) + "\"");
    }
    arguments.push_back(**slots[i]);
  }
  return FormatArguments(format, std::span<const FormatArgument>(arguments));
}

}  // namespace Velmora::FilteredLogger
