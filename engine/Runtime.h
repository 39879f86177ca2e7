#pragma once
// The running game world: the scene tree, the clocks and the random source, the
// routine scheduler, template and scene registries, the game's own state (PerGame.h)
// and the fixed frame loop (FrameOrder.h). Several may exist; one is current at a
// time, and engine statics (Time, Random) and every PerGame read the current one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/FrameOrder.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class GameObject;
class Component;
class AnimationSystem;

// Named recipes that build a fresh object: templates of the content (chips, slots,
// effects, pages, dialogs). The recipe fills the object it is given; its components
// wake only once the whole recipe has run.
class Templates {
  public:
    using Recipe = std::function<void(GameObject&)>;
    static void Register(const std::string& name, Recipe recipe);
    static bool Has(const std::string& name);
    static const Recipe* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

// Named scene builders ("Loader", "Game").
class Scenes {
  public:
    using Builder = std::function<void(Runtime&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
};

class Runtime {
  public:
    explicit Runtime(std::unique_ptr<Backend> backend = nullptr, uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // Makes this the current Runtime: its game state is the one every static name
    // reads. A new Runtime is made current and Step makes its Runtime current. When the
    // current Runtime goes, the one current before it (if it lives) takes over.
    void MakeCurrent();

    // --- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A fresh copy of the template `name`, or nullptr when no such template exists.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, Vec3 worldPosition,
                            GameObject* parent = nullptr);
    // The template itself: built once, inactive, for reading its fields. Do not change it.
    GameObject* Prototype(const std::string& templateName);
    // A named resource (dialogs and other pieces loaded by name).
    GameObject* LoadResource(const std::string& name, GameObject* parent = nullptr) {
        return Instantiate(name, parent);
    }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(const std::string& name) const;  // first active object with this name
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- scenes
    void LoadScene(const std::string& name);  // at the end of this frame
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // --- the frame
    // One frame of the game, or framesPerStep() of them in a row (see below).
    void Step(float realDeltaSeconds);
    // Fast forward: each Step plays `n` game frames, each with the game time of a
    // normal frame, and draws once. Input reaches the first of them and real time
    // passes in the first only, so the game's own frames (and so its result) are those
    // it would play at normal speed, while pages and real-time waits keep their pace.
    // 1 (normal) unless set; a change made during a Step counts from its next frame.
    void SetFramesPerStep(int n) { framesPerStep_ = n < 1 ? 1 : n; }
    int framesPerStep() const { return framesPerStep_; }
    uint64_t frameCount() const { return frame_; }
    Input& input() { return input_; }
    // Runs every frame right after the input is polled (FrameOrder.h step 2), in name
    // order; the UI routes the pointer here. A name set again replaces its handler.
    // `idle` tells when the handler has nothing to do in a frame with no new input
    // (see IdleFrames); a handler without one keeps every frame.
    void SetInputHandler(const std::string& name, std::function<void(Runtime&)> handler,
                         std::function<bool(const Runtime&)> idle = nullptr);
    Backend& backend() { return *backend_; }
    // A game whose frames nobody sees or hears (the simulator): what only draws may
    // leave the frame. False unless set.
    bool unseen() const { return unseen_; }
    void SetUnseen(bool value) { unseen_ = value; }
    RandomSource& random() { return random_; }
    // Clip players and tweens (the animation step of the frame).
    AnimationSystem& animation() { return *animation_; }

    // --- clocks
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }

    // --- sleep
    // Every sleeping component (Component::Sleep) goes back to the Update calls and
    // every routine waiting UntilWoken goes on, each at its own place in the frame: one
    // later in this frame's order than the caller still runs in this frame, as it would
    // had it looked every frame. Cheap when nothing sleeps.
    void WakeSleepers() {
        if (!sleepers_.empty() || sleepingRoutines_ > 0) WakeAll();
    }
    // Whether any component or routine sleeps.
    bool HasSleepers() const { return !sleepers_.empty() || sleepingRoutines_ > 0; }
    // The game time of a past frame (the current one's for a frame not yet played):
    // what a sleeper needs to catch up exactly on frames it slept through.
    float DeltaTimeOf(uint64_t frame) const;
    // The first frame after `frame` whose game time differs from frame's (or a frame
    // past the current one when none does).
    uint64_t NextDeltaChange(uint64_t frame) const;

    // --- idle frames
    // How many of the next frames (up to `most`), each of `frameSeconds`, would change
    // nothing but the clocks, had they no input: no start or removal pending, every
    // awake component and input handler idle, no clip playing, no tween, and no
    // routine whose wait ends (a frame wait ends at once; a time, a held condition at
    // the frame the stepping clock reaches it; a condition once it holds). 0 when the
    // next frame has something to do.
    uint64_t IdleFrames(float frameSeconds, uint64_t most) const;
    // Plays `frames` frames that IdleFrames allowed: the clocks, the frame count and
    // the held waits' counters end as stepping them one by one would leave them.
    void SkipFrames(uint64_t frames, float frameSeconds);

    // --- routines
    RoutineRef StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void StopRoutine(const std::shared_ptr<RoutineTask>& task);
    int runningRoutineCount() const;

    // Number of live objects (for tests and the developer overlay).
    int objectCount() const { return objectCount_; }

  private:
    friend class GameObject;
    friend class Component;
    friend struct UntilWoken;

    void RegisterComponent(Component* c);
    void Asleep(Component* c);
    void AsleepRoutine() { ++sleepingRoutines_; }
    void WakeAll();
    // Something may have become ready for its Start: the next frame looks.
    void MayStart() {
        startPending_ = true;
        startAll_ = true;
    }
    void StartComponents();
    void Started(Component* c);
    // A component found to have no Update (LateUpdate) of its own leaves the list.
    void DropFromFrame() { listsHaveGaps_ = true; }
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void ProcessRemovals();
    void RemoveObjectNow(GameObject* o);
    void RemoveComponentNow(Component* c);
    void Wake(GameObject* root);
    void RunLifecycleOnActivate(GameObject* o);
    void RunLifecycleOnDeactivate(GameObject* o);
    void ResumeRoutines();
    // Raw tasks: tasks_ keeps every one alive until the end of ResumeRoutines.
    void FinishTask(RoutineTask* task);
    void Resume(RoutineTask* task);
    bool IsWaitOver(const RoutineWait& w) const;
    void ForEachObject(const std::function<bool(GameObject*)>& f) const;
    // One game frame, all but the drawing: `realDelta` of real time; `poll` reads input.
    void Frame(float gameDelta, float realDelta, bool poll);
    // The clocks of a new frame (the first step of Frame).
    void AdvanceClocks(float gameDelta, float realDelta);

    // Declared first, so the game's state outlives the scene that reads it as it goes.
    detail::PerGameValues gameValues_;
    Runtime* previous_ = nullptr;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<AnimationSystem> animation_;  // outlives the scene's removal in ~Runtime
    Input input_;
    RandomSource random_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order
    // The frame's calls walk short lists instead of every component: those not started
    // yet, and the started ones that may still have an Update or a LateUpdate. All are
    // in creation order (by serial). Removed components stay listed, flagged destroyed,
    // until the end of the removals compacts the lists and frees them.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool startPending_ = false;
    bool startAll_ = false;            // something was switched on: look at every unstarted
    uint64_t startFromSerial_ = 0;     // else the components made since the last look
    bool listsHaveGaps_ = false;       // a removal or a component found to have no Update
    uint64_t firstGone_ = UINT64_MAX;  // the oldest serial removed since the lists were swept
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool tasksEnded_ = false;  // tasks_ holds ended tasks to drop
    uint64_t nextSerial_ = 0;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    std::map<std::string, std::function<void(Runtime&)>> inputHandlers_;
    // The handlers as the frame calls them, copied again only after a change, since a
    // handler may set handlers while they are being called.
    std::vector<std::function<void(Runtime&)>> inputHandlerCalls_;
    std::map<std::string, std::function<bool(const Runtime&)>> inputHandlerIdle_;
    bool inputHandlersChanged_ = false;
    std::map<std::string, GameObject*> prototypes_;
    GameObject* prototypeRoot_ = nullptr;
    std::string activeScene_;
    std::string pendingScene_;
    int buildDepth_ = 0;
    int objectCount_ = 0;

    uint64_t frame_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int framesPerStep_ = 1;
    bool unseen_ = false;

    // Sleeping components, in the order they fell asleep; routines asleep.
    std::vector<Component*> sleepers_;
    bool sleepersToDrop_ = false;  // the Update calls still list some
    int sleepingRoutines_ = 0;
    // The Update loop's place and end, which a wake during it moves.
    bool updating_ = false;
    size_t updateCursor_ = 0, updateEnd_ = 0;
    // The game time of frames: the first frame of each run of equal frame times.
    std::vector<std::pair<uint64_t, float>> deltaRuns_;
    // The held waits IdleFrames found and whether each condition holds, for SkipFrames
    // while no frame has run since (idleHeldFrame_ is the frame they were found after).
    mutable std::vector<std::pair<RoutineWait*, bool>> idleHeld_;
    mutable uint64_t idleHeldFrame_ = UINT64_MAX;
};

}  // namespace engine

#include "engine/Object.h"

namespace engine {

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_)
        if (c && !c->destroyed_ && !c->gameObject().prototype_ &&
            (includeInactive || c->gameObject().activeInHierarchy()))
            if (T* t = detail::CastComponent<T>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (c && !c->destroyed_ && !c->gameObject().prototype_ &&
            (includeInactive || c->gameObject().activeInHierarchy()))
            if (T* t = detail::CastComponent<T>(c)) out.push_back(t);
    return out;
}

}  // namespace engine
