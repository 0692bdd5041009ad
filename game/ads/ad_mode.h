#pragma once
// How the interstitial timer rule and frequency rule combine.
namespace marudo {

enum class AdMode { TimerOrFrequencyMode = 0, TimerAndFrequencyMode = 1 };

}  // namespace marudo
