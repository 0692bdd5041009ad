/*
 * Holds Core's registry in a function-local static, built on first use.
 */
#include "framework/core/core.h"

namespace Velmora {

Initialization::ServiceRegistry& Core::Registry() {
  static Initialization::ServiceRegistry registry;
  return registry;
}

}  // namespace Velmora
