#pragma once

// The flags with a meaning of their own beside the rooms' and items' states, by name, in one
// place. Game flags index FlagManager.flags, consent flags GdManager.flags.
namespace game {

namespace flags {
inline constexpr int kNetworkUnreachable = 0;
inline constexpr int kStoryClosed = 147;
inline constexpr int kHowtoClosed = 148;
inline constexpr int kMusicOff = 149;
inline constexpr int kVideoJustShown = 150;
}  // namespace flags

namespace consent {
// The consent-region question was answered.
inline constexpr int kAnswered = 0;
// A country of the consent region was chosen and consent accepted.
inline constexpr int kAccepted = 1;
}  // namespace consent

}  // namespace game
