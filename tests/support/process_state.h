#pragma once
// Process-wide state a test can leave behind for the next one in the same program: the
// engine's statics (screen, render settings, time, native plug-ins, the collision matrix and
// the trigger default of queries, layer names, target frame rate, quit request, locale
// override, recorded URLs) and those of the layers above. TestWorld resets all of it when it
// is made and when it ends, so a fixture holding a TestWorld starts from a freshly started
// process and sets only what it wants different.
//
// The engine's test support cannot name the layers above it: each of them adds its part in
// tests/support/process_state/<layer>.cpp, which the build compiles into every test program
// that links that layer. Main thread only.
namespace testsupport {

class ProcessState {
 public:
  static void Reset();

  // A reset of a layer above the engine, run after the engine's in registration order. Lives
  // at namespace scope for the whole program.
  class Part {
   public:
    explicit Part(void (*reset)());
  };
};

}  // namespace testsupport
