#pragma once
// The screens around the room in the bathhouse's illustrated style: title, splash, game over,
// the two endings, the windows' panel and the buttons. No words but the writing on the
// bathhouse itself and the game's name, drawn once per language; everything else a player reads
// is drawn over the picture at run time, in the player's language.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"

namespace pictures {

// The bathhouse at night, its chimney steaming, lanterns lit; the game's name lies over it in
// a picture of its own per language.
Canvas paintedTitle(ArtSets& sets);
// The game's name in strong type with a warm glow, on a clear 1000 x 260 picture.
Canvas paintedTitleName(const std::string& name, const char* family);
// The maker's lantern; the maker's name is written under it at run time.
Canvas paintedSplash(ArtSets& sets);
// Morning light through the steam on the cold, empty bath: the night is over.
Canvas paintedGameOver();
// Out through the front door onto the night street; the duck stays lost.
Canvas paintedEnding1(ArtSets& sets);
// Out through the garden gate at dawn, the golden duck found.
Canvas paintedEnding2(ArtSets& sets);
// A wooden frame round a paper panel, drawn at the size the windows show it.
Canvas paintedWindow(int width, int height);
// A button face: "paper" (cream), "indigo", "lacquer" (red) or "gold".
Canvas paintedButton(const char* face, int width, int height);
// A lock's answer button: red lacquer with an opened padlock, no words.
Canvas paintedOpenButton(ArtSets& sets, int width, int height);
// A house advertisement's pictures from its icons (the first large, the rest beside it) in its
// colour: the square at a banner's start, and the upright picture of the full-screen
// advertisement, its foot left plain for the line the game writes there.
Canvas paintedAdvertBanner(ArtSets& sets, Rgb colour, const std::vector<std::string>& icons);
Canvas paintedAdvertFull(ArtSets& sets, Rgb colour, const std::vector<std::string>& icons,
                         std::uint32_t seed);
// A dial's digit on a brass-rimmed ivory plate.
Canvas paintedDigit(int digit, int width, int height);

}  // namespace pictures
