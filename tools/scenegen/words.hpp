#pragma once
// The words of the room views and close-ups: captions and writing in the room (signs, notices,
// the notebook, labels), set at run time in the player's language over the drawn pictures, and
// the pictures and words that follow the flags.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scenegen/room_map.hpp"

namespace scenegen {

class RoomWords {
  public:
    // `scale`: canvas pixels to a view unit.
    RoomWords(const RoomMap& map, double scale, std::vector<std::string>& errors);

    // The caption band of a cell, one per variant: `caption` shown unless a variant of
    // `captions` holds. `right` is where the band ends, in canvas pixels.
    void addCaptions(nlohmann::json& cell, const std::string& cellName, const nlohmann::json& entry,
                     double right);
    // The words among `props` (text props that hold words, labels of writing), as children
    // of `parent`, a box of boxW x boxH view units the props' coordinates start at.
    void addPropWords(nlohmann::json& parent, const std::string& prefix,
                      const nlohmann::json& props, double boxW, double boxH,
                      const std::string& where);
    // Shows the object only while `condition` (as FlagShown reads it) holds; it is checked here.
    void follow(const std::string& objectName, const std::string& condition,
                const std::string& where);
    // The object whose FlagShown component switches all that follow the flags.
    nlohmann::json statesObject() const;

  private:
    Localized lookUp(const std::string& en, const std::string& where);
    nlohmann::json wordsObject(const std::string& name, const double rect[4], double boxW,
                               double boxH, const Localized& t, int fontSize,
                               const double colour[3], bool bold, const std::string& align);
    const RoomMap& m_map;
    double m_scale;
    std::vector<std::string>& m_errors;
    nlohmann::json m_followers = nlohmann::json::array();
    std::string m_conditions;
};

// The room map's "when" (a flag "87", a clear flag "!87", a list of them that must all hold,
// or {"any": [...]} of those, one of which must hold) as the FlagShown component reads it
// ("112 !125", "!125|78"); empty when it is none of these.
std::string flagCondition(const nlohmann::json& when);

// True when `condition` is written as the FlagShown component reads it: flags (0..255), each
// with an optional "!", separated by spaces, alternatives by "|", an optional leading "~".
bool validCondition(const std::string& condition);

}  // namespace scenegen
