#pragma once

namespace engine {
class Engine;
}

namespace game {

// The start of the room, the same from the title's new game and continue and from the title's
// offer of a kept save: the fade to "room1" over 2 s begins, every game flag is cleared and the
// start sound plays. A continued game then loads its flags into the cleared ones; the fade
// shows the room only frames later, with them.
void startRoom(engine::Engine& engine);

}  // namespace game
