// The lifecycle of scene objects and components: the one place that states the order of hooks.
//
// Hooks a component may override (Component declares them, Behaviour adds per-frame and pointer
// hooks). Each is optional.
//
//   Awake       once, when the component's object is first active in the hierarchy: at once when
//               the component is added to an active object, when the scene build or instantiation
//               batch that created it closes (so every object and reference of the batch exists),
//               or at the object's first activation. The enabled flag does not gate it, so a
//               component placed disabled still registers itself.
//   OnEnable    right after Awake if enabled, then each time it becomes active and enabled.
//   Start       once, before its first per-frame call, in the start phase of a frame; every Awake
//               of its scene build has run by then.
//   Update      every frame while active, enabled and started.
//   LateUpdate  after the frame's routines and tweens, same gating.
//   OnDisable   each time it stops being active and enabled, also when destroyed.
//   OnDestroy   when destroyed, only if Awake ran.
//   OnApplicationQuit  once when the app quits, to every component whose Awake ran.
//
// Within one batch, hooks run object by object in creation order, each object's components in
// the order they were added (Awake then OnEnable per component). Activating an object runs the
// hooks of its subtree top-down. Destroying an object first disables its subtree top-down
// (OnDisable), then destroys it top-down (OnDestroy), then unlinks it; handles test false from
// then on. Destroy() takes effect at the end of the frame (or once its delay has passed);
// DestroyImmediate() at once.
//
// Routines stop when the component is destroyed or its object is deactivated; disabling the
// component alone does not stop them.
//
// The frame, in order: input events, UI pointer events, collider pointer events, start hooks due,
// Update, routines due, tweens and delayed calls, LateUpdate, fixed-step physics notifications,
// render, end-of-frame routines, deferred destruction, pending scene load.
#pragma once

namespace platform {

// The points in the frame at which platform systems (UI, physics, rendering) hook in.
enum class FramePhase {
  Input,
  UiPointer,
  ColliderPointer,
  FixedStep,
  Render,
};

}  // namespace platform
