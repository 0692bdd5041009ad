/* Preloaded into the sanitizer runs: libraries stay mapped until the process ends. SDL and
 * libEGL unload the Mesa GL driver at exit, before LeakSanitizer's check; with the driver gone
 * its allocations have no module name to be suppressed by, and the pointers its data held are
 * no longer seen. Nothing else changes: a library closed early is simply never unmapped. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
