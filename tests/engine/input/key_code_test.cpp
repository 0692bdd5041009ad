/*
 * Pins the integers behind the KeyCode enumerators, so that inserting or reordering one cannot
 * shift the others unnoticed. Single values are checked as anchors, and the digits, letters and
 * function keys as unbroken runs.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Game data stores key codes as integers, so the numbering is a contract.
TEST(KeyCode, UsesTheOriginalEngineNumbering) {
  // These values have gaps between them and cannot be computed from a neighbour, so each is
  // written out.
  const struct {
    KeyCode key;
    int value;
  } anchors[] = {
      {KeyCode::None, 0},        {KeyCode::Backspace, 8},    {KeyCode::Tab, 9},          {KeyCode::Return, 13},
      {KeyCode::Escape, 27},     {KeyCode::Space, 32},       {KeyCode::Delete, 127},     {KeyCode::UpArrow, 273},
      {KeyCode::DownArrow, 274}, {KeyCode::RightArrow, 275}, {KeyCode::LeftArrow, 276},  {KeyCode::RightShift, 303},
      {KeyCode::LeftShift, 304}, {KeyCode::RightControl, 305}, {KeyCode::LeftControl, 306}, {KeyCode::Mouse0, 323},
      {KeyCode::Mouse1, 324},    {KeyCode::Mouse2, 325},
  };
  for (const auto& [key, value] : anchors) EXPECT_EQ(static_cast<int>(key), value);

  const KeyCode digits[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                            KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
  // Digit keys equal their ASCII characters: Alpha0 is 48 and Alpha9 is 57.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<int>(digits[i]), '0' + i);

  const KeyCode letters[] = {KeyCode::A, KeyCode::B, KeyCode::C, KeyCode::D, KeyCode::E, KeyCode::F, KeyCode::G,
                             KeyCode::H, KeyCode::I, KeyCode::J, KeyCode::K, KeyCode::L, KeyCode::M, KeyCode::N,
                             KeyCode::O, KeyCode::P, KeyCode::Q, KeyCode::R, KeyCode::S, KeyCode::T, KeyCode::U,
                             KeyCode::V, KeyCode::W, KeyCode::X, KeyCode::Y, KeyCode::Z};
  // Letter keys use the lower-case characters, so A is 97 and Z is 122, not 65 and 90.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(static_cast<int>(letters[i]), 'a' + i);

  const KeyCode functions[] = {KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4,  KeyCode::F5,  KeyCode::F6,
                               KeyCode::F7, KeyCode::F8, KeyCode::F9, KeyCode::F10, KeyCode::F11, KeyCode::F12};
  // The run goes from F1 at 282 to F12 at 282 + 11 = 293.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int>(functions[i]), 282 + i);
}

}  // namespace
}  // namespace engine
