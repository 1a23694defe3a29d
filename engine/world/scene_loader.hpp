#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.hpp"
#include "engine/world/registry.hpp"

namespace engine {

class Engine;

// How deep objects may nest through "children". The game's scenes use fewer than ten levels;
// a deeper file is refused with an error naming the object where the limit was reached.
inline constexpr int kMaxObjectNesting = 64;

// An object that lies outside the scene file but may be referred to by name: one that
// survived an earlier scene.
struct KnownObject {
    std::string name;
    std::vector<std::string> classes;
    friend bool operator==(const KnownObject&, const KnownObject&) = default;
};

// A scene file, checked and ready to be made. Making it never fails.
struct SceneDesc {
    struct Field {
        const FieldInfo* info;
        nlohmann::json value;
    };
    struct ComponentDesc {
        const ClassInfo* cls;
        bool enabled = true;
        std::vector<Field> fields;
    };
    struct ObjectDesc {
        std::string name;
        int parent = -1;
        bool active = true;
        RectTransform transform;
        std::vector<ComponentDesc> components;
    };
    std::string name;
    std::string file;  // as shown in messages
    std::vector<ObjectDesc> objects;
};

// A scene file read and checked: the scene, or the lines that refuse it, in the order a load
// logs them.
struct CheckedScene {
    std::optional<SceneDesc> scene;
    std::vector<std::string> errors;
};

// Reads and checks the file of a scene that is about to be loaded away from the frame (the
// window does it on a thread of its own while the scene before fades out), so that the load
// only makes the objects. A backend that reads ahead hands one to the engine; without one every
// scene is read when it loads.
class SceneReadAhead {
  public:
    virtual ~SceneReadAhead() = default;
    // Starts reading the scene's file, checked against the objects that survive now. Called on
    // the frame thread; the registry is only read meanwhile.
    virtual void begin(const std::string& name, const std::filesystem::path& path,
                       std::vector<KnownObject> known) = 0;
    // What the read begun for this scene found, once it is done (waiting for it if need be);
    // nothing when none was begun for it or it was checked against other survivors than
    // `known`, and the scene is then read at once. What it gives back is let go.
    virtual std::optional<CheckedScene> take(const std::string& name,
                                             const std::vector<KnownObject>& known) = 0;
};

// Reads scene files in two phases: the whole file is parsed and checked first (every class,
// field, value, object reference and bound operation), then the objects are made, their
// references resolved, and only then are they woken.
class SceneBuilder final {
  public:
    // Checks a parsed scene. Each problem is one message naming the file, the object and the
    // field. Returns the scene when there were none.
    static std::optional<SceneDesc> check(const Registry& registry, const nlohmann::json& doc,
                                          const std::string& file,
                                          const std::vector<KnownObject>& known,
                                          std::vector<std::string>& errors);
    // Parses the text of a scene file. When it is not a document the game can hold, nothing
    // comes back and one message says why: where the text stops being JSON, or, for a number
    // too large for the game, the object and field that hold it.
    static std::optional<nlohmann::json> parseText(std::string_view text, const std::string& file,
                                                   std::vector<std::string>& errors);
    // Reads and checks a scene file. Touches nothing but the file and the registry, so that it
    // may run on any thread.
    static CheckedScene read(const Registry& registry, const std::filesystem::path& path,
                             const std::string& name, const std::vector<KnownObject>& known);
    // Reads and checks a scene file for the engine; problems go to its log.
    static std::optional<SceneDesc> parse(Engine& engine, const std::filesystem::path& path,
                                          const std::string& name);
    static void instantiate(Engine& engine, const SceneDesc& scene);
    // The objects that survive in the engine now, as known objects for a check.
    static std::vector<KnownObject> survivors(const Engine& engine);
};

}  // namespace engine
