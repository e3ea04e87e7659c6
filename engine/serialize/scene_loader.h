#pragma once
// Scene files: content/scenes/<name>.scene.json (or <name in lower case>.scene.json).
//
//   {
//     "objects": [
//       { "name": "Canvas", "tag": "Untagged", "active": true,
//         "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//         "components": [
//           { "type": "PlayUI", "enabled": true, "speed": 3.5, "panel": "Canvas/Panel" } ] },
//       { "name": "Panel", "parent": "Canvas", "active": false }
//     ]
//   }
//
// "objects" is a flat list. Per object:
//   "name"        required; a non-empty string without '/'
//   "parent"      the path ("A/B") of an object listed earlier; left out, the object is a root
//   "tag"         default "Untagged"
//   "active"      default true
//   "transform"   local placement; "position", "scale" as 3 numbers, "rotation" as 3 Euler
//                 degrees; keys left out keep their defaults
//   "components"  default none
// Per component:
//   "type"        a name registered in ComponentTypes
//   "enabled"     Behaviours only; default true
//   every other key is a field the component's describe() declares, read with the value
//   rules in json_field_reader.h; fields left out keep the component's defaults.
// Any other key, anywhere, is an error.
//
// Loading runs in two passes: every object is created with its components first,
// then fields are read, so a reference may name an object listed later. The
// first problem is logged once as
//   <file>: object 'Canvas/PausePanel', field 'Button.onClick[0].target': no object at path 'X'
// and the load returns false; the scene is then half built and the SceneManager
// drops it, keeping the scene that was active.

#include <filesystem>
#include <string_view>

namespace engine {

class Runtime;
class Scene;

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    /// Loads contentDir/scenes/<scene.name()>.scene.json; usable as SceneManager::Loader.
    bool operator()(Runtime& runtime, Scene& scene) const;

    /// Fills `scene` from scene-file text; `fileLabel` starts every error line.
    static bool loadText(Runtime& runtime, Scene& scene, std::string_view jsonText,
                         std::string_view fileLabel);
    static bool loadFile(Runtime& runtime, Scene& scene, const std::filesystem::path& file);

    /// Where the scene called `sceneName` is read from: scenes/<name>.scene.json, or the
    /// name in lower case when only that file exists.
    std::filesystem::path scenePath(std::string_view sceneName) const;

private:
    std::filesystem::path contentDir_;
};

}  // namespace engine
