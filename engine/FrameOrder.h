#pragma once
// The order of one frame, the same in the window and headless (Runtime::Step):
//
//   1. Clocks      deltaTime = min(real frame time, maximumDeltaTime) x timeScale.
//   2. Input       the backend polls events into Runtime::input(); then the input
//                  handlers run (the UI routes the pointer to its elements, UI.h).
//   3. Start       Start() of every active, enabled component that has not started.
//                  (Awake and OnEnable already ran when the component or its object
//                  was created or activated: they never wait for a frame.)
//   4. Update      Update() of every active, enabled, started component, in creation order.
//   5. Routines    each waiting routine whose wait is over resumes once, in start order.
//                  A wait that began in this frame never ends in this frame.
//   6. Animation   clip players (Animation components, in the order they were enabled)
//                  advance and pose their objects, clip events fire; then tweens advance
//                  in the order they were made, OnComplete callbacks run. Clips and
//                  tweens started in this frame begin moving in the next one.
//   7. LateUpdate  LateUpdate() of the same components as step 4.
//   8. Removals    objects and components destroyed during the frame are removed
//                  (OnDisable, OnDestroy, routines end, handles read empty); then a
//                  requested scene load runs.
//   9. Drawing     the backend draws the scene.
//
// Fast forward (Runtime::SetFramesPerStep(n)): one Step runs steps 1-8 n times, each
// with a normal frame's game time (input is polled and real time passes in the first
// only), then draws once.
//
// Headless drivers call Step(1/60) with a seeded random source, so two runs with the
// same seed and the same inputs are the same bit for bit.
