// The two gloved hands of the guide-line demonstration.
//
// Template "Hands": a root with children "LeftHand" and "RightHand". Each hand's origin is the
// tip of its index finger, which rests on the skin; the hand itself reaches out sideways (the
// left hand toward the root's -x, the right toward +x) and back toward the viewer (-z), so the
// demonstration that spreads the two fingertips apart along the root's x axis reads at a glance.
#pragma once

#include <memory>

namespace platform {
class Mesh;
class Template;
}  // namespace platform

namespace game::content {

// A hand reaching toward -x (a left hand); `mirror` gives the right hand.
std::unique_ptr<platform::Mesh> BuildHandMesh(bool mirror);
std::unique_ptr<platform::Template> BuildHandsTemplate();

}  // namespace game::content
