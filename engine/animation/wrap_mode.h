#pragma once
// What a clip does past its end. Numbers as the original engine stores them.
namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

}  // namespace engine
