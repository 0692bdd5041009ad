#pragma once
namespace marudo {

// Whether a pop-up shows a text or a picture.
enum class PopUpTypeName { Text = 0, Image = 1 };

}  // namespace marudo
