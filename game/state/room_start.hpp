#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The start of the room, the same from the title's new game and continue and from the title's
// offer of a kept save: the fade to "room1" over 2 s begins, every game flag is cleared and the
// start sound plays. A continued game then loads its flags into the cleared ones; the fade
// shows the room only frames later, with them.
void startRoom(engine::Engine& engine);

// The larger pictures the room shows as it starts: its first view and the window that a first
// visit opens over it. The title names them in its forecast, so that they are decoded while
// the title shows and the room's first frames wait for neither.
void forecastRoomStart(std::vector<std::string>& paths);

}  // namespace game
