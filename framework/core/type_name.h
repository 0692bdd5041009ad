#pragma once
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Velmora {

// The C++ spelling of a type ("Velmora::FilteredLogger::Logger"), for messages.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

}  // namespace Velmora
