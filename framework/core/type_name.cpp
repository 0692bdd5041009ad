/*
 * Turns a type's mangled name into its readable C++ spelling, falling back to the mangled name
 * when demangling fails.
 */
#include "framework/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Velmora {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a buffer allocated with malloc, hence std::free.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }
std::string TypeName(std::type_index type) { return Demangle(type.name()); }

}  // namespace Velmora
