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

// Item n (1 to 10) is three game flags: obtained (n), selected (10 + n), used up (20 + n).
namespace item {
constexpr int obtained(int n) {
    return n;
}
constexpr int selected(int n) {
    return 10 + n;
}
constexpr int usedUp(int n) {
    return 20 + n;
}
}  // namespace item

namespace consent {
// The consent-region question was answered.
inline constexpr int kAnswered = 0;
// A country of the consent region was chosen and consent accepted.
inline constexpr int kAccepted = 1;
}  // namespace consent

}  // namespace game
