/*
 * Checks the two-way record between types and instances: which instance a type yields, and which
 * types an instance still holds. The tests bind objects by pointer, look them up with Get, and
 * inspect the entry of an instance through HasEntry and TypesOf, while LogCapture records the
 * warning a refused binding gives. Bindings outlive a test body, so tests that bind stack objects
 * release them before the end. That matters most for IService, which several tests bind and which
 * a leftover binding would block.
 */
#include "core/instance_container.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/behaviour.h"

namespace core {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The container is process-wide, so each test binds classes of its own.
struct IService {
  // The virtual destructor makes the type polymorphic, which the language requires for finding the
  // runtime class or the most derived object through a base pointer.
  virtual ~IService() = default;
};
struct Base {
  virtual ~Base() = default;
};
// A different N gives a different class and so a different key. With two polymorphic bases, the
// IService part normally lies at another address than the whole object, which gives the identity
// checks through a base pointer their point.
template <int N>
struct Service : Base, IService {};

TEST(InstanceContainerBindTest, ARefusedBindingKeepsTheFirstInstance) {
  using C = Service<1>;
  C a, b;
  LogCapture log;
  // Without a type list the binding goes under the object's own class, here Service<1>, so the
  // next call competes for the same key.
  InstanceContainer::Bind(&a);
  InstanceContainer::Bind(&b);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "InstanceContainer->Bind: can NOT bind type [Service<1>] to instance "
                           "[Service<1>], because type ALREADY bind to other instance "
                           "[Service<1>]"));
  EXPECT_EQ(InstanceContainer::Get<C>(), &a);
  // The refused instance keeps an empty entry until it is unbound.
  EXPECT_TRUE(InstanceContainer::HasEntry(&b));
  EXPECT_TRUE(InstanceContainer::TypesOf(&b).empty());
  InstanceContainer::UnbindAll(&b);
  EXPECT_FALSE(InstanceContainer::HasEntry(&b));
  InstanceContainer::UnbindAll(&a);  // plain objects must be unbound before they go away
}

TEST(InstanceContainerBindTest, TheWarningNamesTheTypeThenTheNewThenTheBoundClass) {
  Service<2> first;
  Service<3> second;
  LogCapture log;
  InstanceContainer::Bind(&first, Types<IService, Service<2>>());
  // IService is already held by the first object, while Service<3> is still free, so this one call
  // is half refused and half accepted.
  InstanceContainer::Bind(&second, Types<IService, Service<3>>());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(
      log.Contains("can NOT bind type [IService] to instance [Service<3>], because type "
                   "ALREADY bind to other instance [Service<2>]"));
  // The refusal skips one type only; the rest of the list is bound.
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(&first));
  EXPECT_EQ(InstanceContainer::Get<Service<3>>(), &second);
  InstanceContainer::UnbindAll(&first);
  InstanceContainer::UnbindAll(&second);
}

TEST(InstanceContainerBindTest, ForcedBindingTakesTheTypeAndDropsTheEmptiedEntry) {
  using C = Service<4>;
  C a, b;
  InstanceContainer::Bind(&a);
  LogCapture log;
  InstanceContainer::Rebind(&b);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(InstanceContainer::Get<C>(), &b);
  // The instance had only the type Service<4>, so losing it removes the entry as well. A refused
  // instance, by contrast, keeps its empty entry.
  EXPECT_FALSE(InstanceContainer::HasEntry(&a));
  // A forced binding over several types takes only those types from the other instance.
  Service<5> c;
  InstanceContainer::Bind(&c, Types<IService, Service<5>>());
  C d;
  // Here d is a Service<4> but asks for IService only, so b keeps the class binding and c loses
  // one of its two types.
  InstanceContainer::Rebind(&d, Types<IService>());
  EXPECT_EQ(InstanceContainer::Get<IService>(), static_cast<IService*>(&d));
  EXPECT_EQ(InstanceContainer::Get<Service<5>>(), &c);
  EXPECT_EQ(InstanceContainer::TypesOf(&c), std::vector<Type>{Type::Of<Service<5>>()});
  // The object a is left out because the forced binding already removed its entry.
  for (auto* x : {&b, &d}) InstanceContainer::UnbindAll(x);
  InstanceContainer::UnbindAll(&c);
}

TEST(InstanceContainerBindTest, BindingTwiceIsSilentAndNullIsIgnored) {
  Service<6> a;
  LogCapture log;
  InstanceContainer::Bind(&a);
  InstanceContainer::Bind(&a);
  // A bare nullptr has no class to deduce, so the cast supplies the template argument.
  InstanceContainer::Bind(static_cast<Service<6>*>(nullptr));
  InstanceContainer::Unbind(static_cast<Service<6>*>(nullptr));
  InstanceContainer::UnbindAll(static_cast<Service<6>*>(nullptr));
  // This counts entries of any level, so neither the repeated binding nor the three null calls may
  // log anything.
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_EQ(InstanceContainer::TypesOf(&a).size(), 1u);
  // Without a type list, Unbind releases the object's own class. It was the last type, so the
  // entry goes too.
  InstanceContainer::Unbind(&a);
  EXPECT_EQ(InstanceContainer::Get<Service<6>>(), nullptr);
  EXPECT_FALSE(InstanceContainer::HasEntry(&a));
}

TEST(InstanceContainerUnbindTest, UnbindAllFreesEveryType) {
  Service<7> a;
  InstanceContainer::Bind(&a, Types<IService, Service<7>>());
  InstanceContainer::UnbindAll(&a);
  EXPECT_EQ(InstanceContainer::Get<IService>(), nullptr);
  EXPECT_EQ(InstanceContainer::Get<Service<7>>(), nullptr);
  EXPECT_FALSE(InstanceContainer::HasEntry(&a));
}

TEST(InstanceContainerUnbindTest, AnInstanceCannotUnbindAnothersType) {
  using C = Service<8>;
  C a, b;
  InstanceContainer::Bind(&a);
  // The instance b was never bound. Both forms must compare the bound instance and not just the
  // type, or they would free the binding of a.
  InstanceContainer::Unbind(&b, Types<C>());
  InstanceContainer::Unbind(&b);
  EXPECT_EQ(InstanceContainer::Get<C>(), &a);
  // Unbinding a type the instance is not bound under leaves its other types alone.
  InstanceContainer::Unbind(&a, Types<IService>());
  EXPECT_EQ(InstanceContainer::Get<C>(), &a);
  InstanceContainer::UnbindAll(&a);
}

TEST(InstanceContainerLookupTest, TypesMatchExactly) {
  Service<9> a;
  InstanceContainer::Bind(static_cast<Base*>(&a));  // bound under its runtime class
  EXPECT_EQ(InstanceContainer::Get<Service<9>>(), &a);
  EXPECT_EQ(InstanceContainer::Get<Base>(), nullptr);
  EXPECT_EQ(InstanceContainer::Get<IService>(), nullptr);
  // The identity is the most derived object, whichever base the caller holds.
  EXPECT_TRUE(InstanceContainer::HasEntry(static_cast<IService*>(&a)));
  // The untyped lookup returns a plain address, which must be that of the whole object.
  EXPECT_EQ(InstanceContainer::Get(Type::Of<Service<9>>()), static_cast<const void*>(&a));
  // The unbinding starts from a base pointer and must still reach the entry made for the whole
  // object.
  InstanceContainer::UnbindAll(static_cast<IService*>(&a));
  EXPECT_EQ(InstanceContainer::Get(Type::Of<Service<9>>()), nullptr);
}

TEST(InstanceContainerLookupTest, ADestroyedEngineObjectIsNoLongerBound) {
  platform::HeadlessHost host;
  struct Registered : platform::Behaviour {};
  auto* go = platform::GameObject::Create("registered");
  auto* component = go->AddComponent<Registered>();
  InstanceContainer::Bind(component);
  ASSERT_EQ(InstanceContainer::Get<Registered>(), component);
  // Destruction happens at once, with no host step, so the very next lookup must already miss the
  // component.
  platform::DestroyImmediate(go);
  EXPECT_EQ(InstanceContainer::Get<Registered>(), nullptr);
  // The type is free for the next instance, without a warning.
  LogCapture log;
  auto* next = platform::GameObject::Create("next")->AddComponent<Registered>();
  InstanceContainer::Bind(next);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(InstanceContainer::Get<Registered>(), next);
}

TEST(TypeTest, NamesAndIdentity) {
  // The short name drops the namespaces but keeps the template argument; the full name also spells
  // out the unnamed namespace.
  EXPECT_EQ(Type::Of<Service<1>>().ShortName(), "Service<1>");
  EXPECT_EQ(Type::Of<Service<1>>().FullName(), "core::(anonymous namespace)::Service<1>");
  Service<2> s;
  const Base& asBase = s;
  // OfObject reads the runtime class through the reference, so the static type Base plays no part.
  EXPECT_EQ(Type::OfObject(asBase), Type::Of<Service<2>>());
  EXPECT_FALSE(Type::Of<Base>() == Type::Of<Service<2>>());
}

}  // namespace
}  // namespace core
