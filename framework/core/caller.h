#pragma once
// The calling function's signature as the compiler spells it (__PRETTY_FUNCTION__), from which
// the logger derives an entry's categories. The text must live as long as the program (a
// string literal, as the VLOG_* macros pass): the logger remembers categories by its address.

namespace Velmora {

struct Caller {
  const char* signature = nullptr;
};

}  // namespace Velmora
