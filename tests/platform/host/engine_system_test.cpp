/*
 * Checks the life of an engine system: System makes it on first request, later calls return the
 * same one, and it outlives the scene's components. Registry and Member write to one journal,
 * whose order is compared once the host is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/scene/behaviour.h"

namespace platform {
namespace {

std::vector<std::string> journal;

struct Registry : EngineSystem {
  explicit Registry(Engine&) { journal.push_back("registry made"); }
  ~Registry() override { journal.push_back("registry destroyed"); }
  int members = 0;
};

// Joins the registry when enabled and leaves it when disabled, as colliders do.
struct Member : Behaviour {
  Registry* registry = nullptr;
  void OnEnable() override {
    registry = &Engine::Current()->System<Registry>();
    ++registry->members;
  }
  void OnDisable() override {
    // Uses the pointer stored by OnEnable, so the registry must still exist when the host tears
    // the scene down.
    --registry->members;
    journal.push_back("member left");
  }
};

TEST(EngineSystem, IsMadeOnFirstUseAndOutlivesEverySceneObject) {
  journal.clear();
  {
    // The inner scope ends the host's life before the journal is compared.
    HeadlessHost host;
    EXPECT_EQ(host.Engine().FindSystem<Registry>(), nullptr);
    GameObject::Create("a")->AddComponent<Member>();
    GameObject::Create("b")->AddComponent<Member>();
    Registry* registry = host.Engine().FindSystem<Registry>();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(&host.Engine().System<Registry>(), registry);  // one per engine
    EXPECT_EQ(registry->members, 2);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"registry made", "member left", "member left",
                                               "registry destroyed"}));
}

}  // namespace
}  // namespace platform
