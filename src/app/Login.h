#pragma once

#include <array>
#include <string_view>

// The two passwords a new installation may start with. While one of them is in use the
// program insists on a change; a new installation starts with the first.
namespace Login {

inline constexpr std::array<std::u16string_view, 2> DEFAULT_PASSWORDS = {u"Gartenzwerg", u"Tafeln"};

} // namespace Login
