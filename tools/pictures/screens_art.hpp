#pragma once
// The screens around the room in the bathhouse's illustrated style: title, splash, game over,
// the two endings, the windows' panel and the buttons. No words but the game's and the maker's
// names and the writing on the bathhouse itself; everything a player reads in a sentence is drawn
// over the picture at run time, in the player's language.
#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"

namespace pictures {

// The bathhouse at night, its chimney steaming, lanterns lit, and the game's name above it.
Canvas paintedTitle(ArtSets& sets);
// The maker's lantern.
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
// A dial's digit on a brass-rimmed ivory plate.
Canvas paintedDigit(int digit, int width, int height);

}  // namespace pictures
