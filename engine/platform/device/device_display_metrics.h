#pragma once
// The default display's metrics, as Android's DisplayMetrics holds them.
namespace engine {

struct DeviceDisplayMetrics {
  float xdpi = 440.0f;  // physical pixels per inch along the width
  float ydpi = 440.0f;
  int widthPixels = 1242;
  int heightPixels = 2688;
  friend bool operator==(const DeviceDisplayMetrics&, const DeviceDisplayMetrics&) = default;
};

}  // namespace engine
