#pragma once
// Shared by the physics tests: a host stepping one physics step per frame, and builders for the usual bodies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/test_host.h"

namespace physics_test {

/// Writes every physics notice it gets as "enter other", "exit other" or "start other", and can act on it.
class Recorder : public eng::Component {
 public:
  ENG_COMPONENT(Recorder)
  std::vector<std::string> log;
  std::vector<eng::Contact> contacts;
  std::function<void(eng::Collider&)> onEnter;
  std::function<void(const eng::Contact&)> onContact;

 protected:
  void OnTriggerEntered(eng::Collider& other) override {
    log.push_back("enter " + other.GetGameObject()->GetName());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExited(eng::Collider& other) override { log.push_back("exit " + other.GetGameObject()->GetName()); }
  void OnContactStarted(const eng::Contact& contact) override {
    log.push_back("start " + contact.other->GetGameObject()->GetName());
    contacts.push_back(contact);
    if (onContact) onContact(contact);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  /// 1/64 s frames and steps: one physics step per frame.
  void Step(int frames = 1) { host_->Step(frames); }
  /// A new engine (and so a new world) for the next case of a table.
  void Fresh() {
    host_.reset();
    host_ = std::make_unique<eng::TestHost>();
  }

  eng::GameObject* Object(const std::string& name, eng::Vector3 position, int layer = 0) {
    auto* g = host_->GetEngine().CreateGameObject(name);
    g->GetTransform()->SetPosition(position);
    g->SetLayer(layer);
    return g;
  }
  eng::BoxCollider* Box(const std::string& name, eng::Vector3 position, eng::Vector3 size = {1, 1, 1},
                        bool trigger = false, int layer = 0) {
    auto* g = Object(name, position, layer);
    auto* box = g->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
  }
  eng::SphereCollider* Sphere(const std::string& name, eng::Vector3 position, float radius = 0.5f, bool trigger = false,
                              int layer = 0) {
    auto* g = Object(name, position, layer);
    auto* s = g->AddComponent<eng::SphereCollider>();
    s->SetRadius(radius);
    s->SetTrigger(trigger);
    return s;
  }
  /// A rigidbody on the collider's object.
  static eng::Rigidbody* Body(eng::Collider* c, bool kinematic, bool gravity = true) {
    auto* rb = c->GetGameObject()->AddComponent<eng::Rigidbody>();
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
  }
  static Recorder* Listen(eng::Collider* c) { return c->GetGameObject()->AddComponent<Recorder>(); }
  static void MoveTo(eng::Component* c, eng::Vector3 p) { c->GetTransform()->SetPosition(p); }

  std::unique_ptr<eng::TestHost> host_ = std::make_unique<eng::TestHost>();
};

}  // namespace physics_test
