#pragma once
// Categories of an entry from the signature of the function that logged it, as g++ and clang
// spell __PRETTY_FUNCTION__: "void A::B::C::M(int) const" gives "A", "A.B", "A.B.C" and
// "A.B.C.M". The return type, parameters, qualifiers, template arguments ("C<int>" is "C") and
// anonymous namespaces are dropped; a lambda counts as the function it is written in. C++
// does not tell a namespace from a class in a signature, so a free function A::B::f gives
// "A", "A.B", "A.B.f": every qualified segment is one level, whatever it names.
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::FilteredLogger {

// "A.B.C.M"; empty when no function name can be found.
std::string QualifiedNameFromSignature(std::string_view signature);

// Every prefix of the qualified name ending at a segment, shortest first.
std::vector<std::string> CategoriesFromSignature(std::string_view signature);

}  // namespace Velmora::FilteredLogger
