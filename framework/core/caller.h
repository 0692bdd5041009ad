#pragma once
// The calling function's signature as the compiler spells it (__PRETTY_FUNCTION__), from which
// the logger derives an entry's categories. The text must live as long as the program (a
// string literal, as the VLOG_* macros pass): the logger remembers categories by its address.
// The VLOG_* macros also pass their call site's cache of refusals.

namespace Velmora {

namespace FilteredLogger {
class CallSiteCache;
}

struct Caller {
  const char* signature = nullptr;
  FilteredLogger::CallSiteCache* site = nullptr;
};

}  // namespace Velmora
