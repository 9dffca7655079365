// A behaviour that writes every hook it receives into a shared journal, for lifecycle tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace platform::testing {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  // Index of the first line equal to `line`, or -1.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line) return static_cast<int>(i);
    }
    return -1;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
};

class HookRecorder : public Behaviour {
 public:
  HookRecorder(std::shared_ptr<Journal> journal, std::string tag)
      : journal_(std::move(journal)), tag_(std::move(tag)) {}
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  // Another object this one refers to; read in Awake to prove references exist by then.
  Handle<GameObject> peer;
  std::string peerNameAtAwake;

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

 protected:
  void Awake() override {
    if (peer) peerNameAtAwake = peer->Name();
    Log("Awake");
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    if (!updatedOnce_) Log("Update");
    updatedOnce_ = true;
  }
  void LateUpdate() override {
    if (!lateOnce_) Log("LateUpdate");
    lateOnce_ = true;
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void OnApplicationQuit() override { Log("Quit"); }

 private:
  void Log(const char* hook) { journal_->Add(tag_ + "." + hook); }

  std::shared_ptr<Journal> journal_;
  std::string tag_;
  bool updatedOnce_ = false;
  bool lateOnce_ = false;
};

}  // namespace platform::testing
