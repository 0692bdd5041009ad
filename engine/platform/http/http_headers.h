#pragma once
// Header lists of requests and responses: ordered name/value pairs, names compared without
// regard to ASCII case as HTTP defines them. Order is kept because it is what went over the
// wire, and repeated names (Set-Cookie) stay separate entries.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

bool HttpHeaderNameEquals(std::string_view a, std::string_view b);

// The first entry with that name, or null.
const std::string* FindHttpHeader(const HttpHeaderList& headers, std::string_view name);

}  // namespace engine
