#pragma once

namespace ynd::ids
{
// The parameter IDs, in the order the host, the undo snapshot and the state see them.
inline constexpr const char* distance = "distance";
inline constexpr const char* space = "space";
inline constexpr const char* type = "type";
inline constexpr const char* levelLock = "levelLock";
inline constexpr const char* follow = "follow";
inline constexpr const char* mix = "mix";
inline constexpr const char* input = "input";
inline constexpr const char* output = "output";
inline constexpr const char* bypass = "bypass";

inline constexpr const char* all[] = { distance, space, type, levelLock, follow, mix, input, output, bypass };
inline constexpr int count = 9;
} // namespace ynd::ids
