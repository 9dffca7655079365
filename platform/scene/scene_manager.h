// Scenes registered by name with a function that builds their objects in code.
//
// LoadScene takes effect at the end of the frame: every object not marked to survive scene loads
// is destroyed (with its hooks), then the new scene is built inside one creation batch.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

class World;

class SceneManager {
 public:
  using Builder = std::function<void()>;

  void Register(std::string name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  // Asks for `name` to be loaded at the end of the frame. An unknown name is an error and the
  // current scene stays. The last request in a frame wins.
  bool RequestLoad(const std::string& name);
  // Replaces the scene at once (used by hosts before the first frame).
  bool LoadNow(const std::string& name, World& world);
  // Carries out a pending request; called by the engine at the end of the frame.
  void ApplyPending(World& world);

  const std::string& ActiveSceneName() const { return active_; }
  // Counts completed loads, so code can tell a rebuilt scene from the old one.
  int LoadCount() const { return loadCount_; }

 private:
  std::map<std::string, Builder, std::less<>> scenes_;
  std::optional<std::string> pending_;
  std::string active_;
  int loadCount_ = 0;
};

}  // namespace platform
