#pragma once
// Runs the C# peer (FormatPeer.exe under mono) once on a whole list of cases.
#include <string>
#include <vector>

#include "tests/framework/format_peer/format_case.h"

namespace format_peer {

// One answer per case, in order. Throws std::runtime_error when the peer cannot be started,
// fails, or answers a different number of cases.
std::vector<Answer> RunPeer(const std::string& mono, const std::string& program,
                            const std::vector<FormatCase>& cases);

}  // namespace format_peer
