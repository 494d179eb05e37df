// The 36 held input states, one snapshot per tick.
#pragma once

#include <cstdint>

namespace pakumo {

using InputStates = std::uint64_t;

constexpr InputStates InputUp = 1u << 0;
constexpr InputStates InputDown = 1u << 1;
constexpr InputStates InputLeft = 1u << 2;
constexpr InputStates InputRight = 1u << 3;
// InputButton(1) .. InputButton(32)
constexpr InputStates InputButton(int n) { return InputStates{1} << (3 + n); }
constexpr InputStates InputButton1 = InputButton(1);
constexpr InputStates InputButton2 = InputButton(2);
constexpr int InputStateCount = 36;

}  // namespace pakumo
