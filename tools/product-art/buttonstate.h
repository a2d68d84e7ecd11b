#pragma once

// The three pictures every image button ships with.
enum class ButtonState {
    Normal,
    Hover,
    Pressed,
};
