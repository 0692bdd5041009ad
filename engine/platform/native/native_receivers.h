#pragma once
// How native plug-ins answer the game: a method name and one text, addressed to an object by
// its name, as Android's bridge does it. The message is queued at once and delivered in the
// main thread's next dispatch (never inside the SendMessage call, even on the main thread),
// to the active object of that name in the active scene, and there to every
// NativeMessageReceiver holding a handler for the method.
//
// An object missing, inactive or destroyed by delivery time, or a message no receiver
// handles, is logged as a warning and dropped; the plug-in never learns of it, like on the
// device. A handler that throws is logged as an error and the remaining receivers still run.
//
// Threads: SendMessage may be called from any thread (plug-ins answer from their own).
#include <string>

namespace engine {

class NativeReceivers {
 public:
  static void SendMessage(std::string objectName, std::string methodName, std::string text);
};

}  // namespace engine
