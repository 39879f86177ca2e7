/*
 * Runs one game: it owns the object tree, the components' lifecycle, the coroutine tasks, the
 * clocks and scene changes, and moves them forward together. Step calls Frame, which advances the
 * clocks, takes input, starts new components, then runs Update, routines, animation and LateUpdate
 * before removals and a requested scene load. Destruction is queued for ProcessRemovals, so the
 * lists being walked keep valid pointers until then. Components carry rising serial numbers and
 * the update lists stay sorted by them; the binary searches and merges depend on that order.
 * Several runtimes can exist with one of them current, while templates and scenes are shared by
 * the whole process.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/AnimationSystem.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {
namespace {

Runtime* gCurrent = nullptr;
// Runtimes constructed and not yet destroyed. The destructor looks a remembered pointer up here
// before making it current again.
std::vector<Runtime*> gLiving;

// A function-local static is built on the first call, so a registration made during static
// initialization finds the map ready.
std::map<std::string, Templates::Recipe>& TemplateMap() {
    static std::map<std::string, Templates::Recipe> map;
    return map;
}

std::map<std::string, Scenes::Builder>& SceneMap() {
    static std::map<std::string, Scenes::Builder> map;
    return map;
}

}  // namespace

// A second registration under the same name replaces the recipe. A prototype already built from
// the old one stays cached in Runtime::Prototype.
void Templates::Register(const std::string& name, Recipe recipe) {
    TemplateMap()[name] = std::move(recipe);
}
bool Templates::Has(const std::string& name) {
    return TemplateMap().count(name) > 0;
}
// The pointer stays valid while other names are registered, because std::map does not move its
// nodes; Clear ends it. Instantiate relies on this, as a recipe runs through the pointer.
const Templates::Recipe* Templates::Find(const std::string& name) {
    auto it = TemplateMap().find(name);
    return it == TemplateMap().end() ? nullptr : &it->second;
}
std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [n, r] : TemplateMap()) out.push_back(n);
    return out;
}
void Templates::Clear() {
    TemplateMap().clear();
}

void Scenes::Register(const std::string& name, Builder builder) {
    SceneMap()[name] = std::move(builder);
}
bool Scenes::Has(const std::string& name) {
    return SceneMap().count(name) > 0;
}

Runtime::Runtime(std::unique_ptr<Backend> backend, uint64_t seed)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()),
      animation_(std::make_unique<AnimationSystem>()),
      random_(seed) {
    // Must exist before MakeCurrent, which hands out the address of these values.
    gameValues_ = detail::PerGameBase::MakeAll();
    // Read before MakeCurrent overwrites it; the destructor goes back along this link.
    previous_ = gCurrent;
    gLiving.push_back(this);
    MakeCurrent();
}

// Switches the current pointer and the per-game values together, so code reading either sees the
// same game.
void Runtime::MakeCurrent() {
    if (gCurrent == this) return;
    gCurrent = this;
    detail::PerGameBase::PointAll(&gameValues_);
}

Runtime::~Runtime() {
    Runtime* const wasCurrent = gCurrent;
    // The routines and the scene's components read this game's state as they go.
    MakeCurrent();
    // Stop routines first: their frames may hold handles into the scene.
    for (auto& t : tasks_)
        if (t && t->root) {
            // The task may be shared outside tasks_, so it is left with an empty handle and marked
            // done rather than pointing at a destroyed frame.
            t->root.destroy();
            t->root = {};
            t->done = true;
        }
    tasks_.clear();
    for (auto& r : roots_) r->Destroy();
    if (prototypeRoot_) prototypeRoot_->Destroy();
    ProcessRemovals();
    // Whatever is left goes while this game is still current, then its state.
    roots_.clear();
    deadObjects_.clear();
    deadComponents_.clear();
    gameValues_.clear();
    std::erase(gLiving, this);
    // Takes this runtime out of the chain. With A, B and C made in that order, destroying B gives
    // C the predecessor A, so destroying C later returns to A.
    for (Runtime* r : gLiving)
        if (r->previous_ == this) r->previous_ = previous_;
    // Another game that was current stays so; otherwise the one before this one.
    const auto living = [](Runtime* r) {
        return r && std::find(gLiving.begin(), gLiving.end(), r) != gLiving.end();
    };
    // This runtime has already left gLiving, so if it was the current one the first test fails and
    // its predecessor is tried.
    Runtime* const next = living(wasCurrent) ? wasCurrent : living(previous_) ? previous_ : nullptr;
    // With no survivor, both the current pointer and the per-game values stay null.
    gCurrent = nullptr;
    detail::PerGameBase::PointAll(nullptr);
    if (next) next->MakeCurrent();
}

// Precondition: some runtime is current. HasCurrent answers that without asserting.
Runtime& Runtime::Current() {
    assert(gCurrent && "no Runtime");
    return *gCurrent;
}

bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

// The parent, or roots_ when there is none, owns the new object; the returned pointer does not.
// Being a prototype and being inactive are both taken over from the parent.
GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    ++objectCount_;
    raw->parent_ = parent;
    if (parent) {
        raw->prototype_ = parent->prototype_;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    raw->activeInHierarchy_ = !raw->prototype_ && (parent ? parent->activeInHierarchy_ : true);
    return raw;
}

// Runs the recipe with buildDepth_ raised, which makes RegisterComponent hold back Awake until the
// copy is complete. If a recipe instantiates another template as a child, the depth goes 1, 2, 1,
// 0 and the one Wake at 0 covers both. An unknown template gives null.
GameObject* Runtime::Instantiate(const std::string& templateName, GameObject* parent) {
    const Templates::Recipe* recipe = Templates::Find(templateName);
    if (!recipe) return nullptr;
    GameObject* root = CreateObject(templateName, parent);
    ++buildDepth_;
    (*recipe)(*root);
    --buildDepth_;
    if (buildDepth_ == 0) Wake(root);
    return root;
}

GameObject* Runtime::Instantiate(const std::string& templateName, Vec3 worldPosition,
                                 GameObject* parent) {
    GameObject* o = Instantiate(templateName, parent);
    // In an outermost call Wake has already run here, so Awake and OnEnable see the position the
    // recipe left, not worldPosition.
    if (o) o->SetPosition(worldPosition);
    return o;
}

// Builds one dormant copy per template name and returns the same one afterwards. Wake is not
// called, so its components stay unawoken. RemoveObjectNow drops the cache entry if the copy is
// destroyed.
GameObject* Runtime::Prototype(const std::string& templateName) {
    auto it = prototypes_.find(templateName);
    if (it != prototypes_.end()) return it->second;
    const Templates::Recipe* recipe = Templates::Find(templateName);
    if (!recipe) return nullptr;
    if (!prototypeRoot_) {
        prototypeRoot_ = CreateObject("[Prototypes]");
        // Set before any child is made: CreateObject copies the prototype flag downwards, which
        // keeps the copies inactive and out of ForEachObject.
        prototypeRoot_->prototype_ = true;
        prototypeRoot_->activeInHierarchy_ = false;
        // Keeps the prototypes across LoadSceneNow, which destroys the roots that are not
        // persistent.
        prototypeRoot_->persistent_ = true;
    }
    GameObject* root = CreateObject(templateName, prototypeRoot_);
    // An Instantiate inside the recipe then sees a depth above zero and does not wake its part.
    ++buildDepth_;
    (*recipe)(*root);
    --buildDepth_;
    prototypes_[templateName] = root;
    return root;
}

// Visits parents before children and siblings in list order, until f returns false. Pushing in
// reverse makes the stack pop in order: roots A (with children B, C) and D come as A, B, C, D. The
// stack holds raw pointers, so f may queue a destruction but must not free objects.
void Runtime::ForEachObject(const std::function<bool(GameObject*)>& f) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as its children are not pushed.
        if (o->prototype_) continue;
        if (!f(o)) return;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

// Returns the first match in ForEachObject's order, or null. Objects inactive in the hierarchy do
// not match.
GameObject* Runtime::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && o->name == name) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* Runtime::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && o->tag == tag) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o);
        return true;
    });
    return out;
}

// --- lifecycle

void Runtime::RegisterComponent(Component* c) {
    // Serials rise, so appending keeps both lists sorted without a search.
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    unstarted_.push_back(c);
    startPending_ = true;
    if (buildDepth_ > 0) return;  // the template's Wake does it once the recipe is done
    GameObject& o = c->gameObject();
    // An inactive object's component gets its Awake later, from RunLifecycleOnActivate.
    if (!o.activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Read after Awake, which may have disabled the component or switched its object off. The flag
    // is set before OnEnable so that a nested lifecycle call does not enable it twice.
    if (c->enabled_ && !c->destroyed_ && !c->enabledCalled_ && o.activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Runtime::Wake(GameObject* root) {
    if (!root->activeInHierarchy_) return;
    startPending_ = true;  // a new copy: its components are the newest
    std::vector<GameObject*> all;
    root->CollectHierarchy(all);
    // Every Awake of the copy first, then every OnEnable, as one piece arrives whole.
    std::vector<Handle<Component>> woken;
    for (GameObject* o : all) {
        if (!o->activeInHierarchy_) continue;
        std::vector<Component*> comps;
        // A copy, because an Awake may add components to this object and reallocate the list being
        // walked.
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // With no build under way, a component added by an earlier Awake was already woken in
            // RegisterComponent.
            if (c->awoken_ || c->destroyed_) continue;
            c->awoken_ = true;
            woken.emplace_back(c);
            c->Awake();
        }
    }
    // Handles, since an Awake may have ended the life of a component collected before; such a
    // handle reads null.
    for (auto& h : woken) {
        Component* c = h.get();
        if (c && c->enabled_ && !c->enabledCalled_ && c->gameObject().activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

// Catches up an Awake missed while the object was inactive, then calls OnEnable, component by
// component rather than in Wake's two passes. It covers o's own components, not those of its
// children.
void Runtime::RunLifecycleOnActivate(GameObject* o) {
    MayStart();
    if (buildDepth_ > 0) return;
    std::vector<Handle<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.get();
        // Checked again for each component, as a callback before it may have switched the object
        // off.
        if (!c || c->destroyed_ || !o->activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

// Routines are ended here, not paused, so a later activation does not continue them. OnDisable
// goes to components that had their OnEnable, which keeps the two calls paired.
void Runtime::RunLifecycleOnDeactivate(GameObject* o) {
    std::vector<Handle<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.get();
        if (!c) continue;
        StopRoutines(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
}

// Does no more than queue, so an object can be destroyed from within its own callback;
// ProcessRemovals carries it out.
void Runtime::QueueDestroy(GameObject* o) {
    destroyQueue_.push_back(o);
}
void Runtime::QueueDestroy(Component* c) {
    componentDestroyQueue_.push_back(c);
}

void Runtime::RemoveComponentNow(Component* c) {
    if (c->destroyed_) return;
    StopRoutines(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    // OnDestroy is the counterpart of Awake, so a component that was never woken goes without it.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->EndLife();
    listsHaveGaps_ = true;
    // Keeps the lowest serial removed since the last cleanup. After removing 900 and 850 it is
    // 850, and ProcessRemovals leaves the components below 850 unexamined.
    firstGone_ = std::min(firstGone_, c->serial_);
    auto& owned = c->object_->components_;
    auto jt = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
    if (jt != owned.end()) {
        // Ownership moves here rather than ending, because components_ and the update lists still
        // hold raw pointers to the component.
        deadComponents_.push_back(std::move(*jt));
        owned.erase(jt);
    }
}

// Works in passes over the subtree: mark the objects, disable their components, then destroy them.
// An OnDestroy can therefore count on the OnDisable calls of the whole subtree having run.
void Runtime::RemoveObjectNow(GameObject* o) {
    std::vector<GameObject*> all;
    o->CollectHierarchy(all);
    for (GameObject* x : all) x->destroying_ = true;
    for (GameObject* x : all) {
        for (auto& c : x->components_) {
            if (c->destroyed_) continue;
            StopRoutines(c.get());
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* x : all) {
        for (auto& c : x->components_) {
            if (c->destroyed_) continue;
            if (c->awoken_) c->OnDestroy();
            StopRoutines(c.get());  // OnDestroy may have started one
            c->destroyed_ = true;
            c->EndLife();
            listsHaveGaps_ = true;
            firstGone_ = std::min(firstGone_, c->serial_);
        }
        x->EndLife();
    }
    // Forgets cached prototypes inside the removed subtree, so that Prototype builds a new one
    // instead of returning a dead pointer.
    for (auto it = prototypes_.begin(); it != prototypes_.end();)
        it = it->second->destroying_ ? prototypes_.erase(it) : std::next(it);
    if (o == prototypeRoot_) prototypeRoot_ = nullptr;
    objectCount_ -= static_cast<int>(all.size());
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it != list.end()) {
        // Holding the top object keeps its children in memory too, until ProcessRemovals has
        // cleaned the lists.
        deadObjects_.push_back(std::move(*it));
        list.erase(it);
    }
}

// Works in three stages whose order matters: run the callbacks until nothing is queued, take the
// removed out of the lists, then free the memory. Freeing earlier would leave the list cleanup
// reading destroyed_ through dangling pointers.
void Runtime::ProcessRemovals() {
    // Callbacks may destroy more: keep going until both queues are empty. The queues
    // hold handles, so an entry whose object went with an ancestor reads empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Handle<Component>> comps;
        // Swapped into a local, so a callback that queues more does not alter the vector being
        // walked. The additions are taken in the next round.
        comps.swap(componentDestroyQueue_);
        for (auto& h : comps)
            if (Component* c = h.get(); c && !c->object_->destroying_) RemoveComponentNow(c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& h : objs)
            if (GameObject* o = h.get()) RemoveObjectNow(o);
    }
    if (listsHaveGaps_) {
        listsHaveGaps_ = false;
        const auto gone = [](const Component* c) { return c->destroyed_; };
        // In creation order: the removed are looked for from the oldest of them on, and
        // they are mostly young (chips, effects) among thousands of older components.
        const auto from = std::lower_bound(
            components_.begin(), components_.end(), firstGone_,
            [](const Component* c, uint64_t serial) { return c->serial_ < serial; });
        components_.erase(std::remove_if(from, components_.end(), gone), components_.end());
        // The components not started yet are in creation order too: among them wait
        // those of every page not shown, older than the chips that come and go.
        const auto fromUnstarted = std::lower_bound(
            unstarted_.begin(), unstarted_.end(), firstGone_,
            [](const Component* c, uint64_t serial) { return c->serial_ < serial; });
        unstarted_.erase(std::remove_if(fromUnstarted, unstarted_.end(), gone), unstarted_.end());
        // The largest value, so the next removal's std::min takes that component's serial.
        firstGone_ = UINT64_MAX;
        std::erase_if(sleepers_, gone);
        sleepersToDrop_ = true;
        std::erase_if(lateUpdaters_,
                      [](const Component* c) { return c->destroyed_ || !c->hasLateUpdate_; });
    }
    // Sleepers leave the Update calls here, not where they fell asleep: the loop may be
    // walking the list then.
    if (sleepersToDrop_) {
        sleepersToDrop_ = false;
        std::erase_if(updaters_, [](Component* c) {
            if (!c->destroyed_ && c->hasUpdate_ && !c->asleep_) return false;
            // Tells WakeAll that this one must be merged back. A sleeper woken before this cleanup
            // has asleep_ cleared and simply keeps its place.
            c->inUpdaters_ = false;
            return true;
        });
    }
    // The removed stayed in memory until every list had let go of them.
    deadObjects_.clear();  // whole subtrees
    deadComponents_.clear();
}

// Records the component for WakeAll and asks for a cleanup of updaters_. It does not set asleep_
// itself, and the cleanup keeps a component whose flag is not set.
void Runtime::Asleep(Component* c) {
    sleepers_.push_back(c);
    sleepersToDrop_ = true;
}

// Wakes the sleeping components, and the sleeping routines except those marked wakesAlone. It may
// run in the middle of the Update loop, so it adjusts that loop's cursor and end.
void Runtime::WakeAll() {
    if (sleepingRoutines_ > 0) {
        sleepingRoutines_ = 0;
        for (auto& t : tasks_)
            if (t && !t->wakesAlone) t->asleep = false;
    }
    if (sleepers_.empty()) return;
    std::vector<Component*> back;
    for (Component* c : sleepers_) {
        c->asleep_ = false;
        // A sleeper not yet cleaned out of updaters_ needs just its flag cleared; adding it again
        // would update it twice a frame.
        if (!c->inUpdaters_ && !c->destroyed_ && c->hasUpdate_) back.push_back(c);
    }
    sleepers_.clear();
    if (back.empty()) return;
    const auto bySerial = [](const Component* a, const Component* b) {
        return a->serial_ < b->serial_;
    };
    std::sort(back.begin(), back.end(), bySerial);
    // Those before the component being updated now wait for the next frame; the rest
    // run in this one, as they would have had they never slept.
    if (updating_ && updateCursor_ < updaters_.size()) {
        const uint64_t at = updaters_[updateCursor_]->serial_;
        // Example: the list holds serials 2, 5, 9, the cursor is on 5 (index 1) and the end is 3.
        // Waking 3 and 7 gives 2, 3, 5, 7, 9; the cursor becomes 2, still on 5, and the end 5. So
        // 7 runs in this frame and 3 in the next.
        updateCursor_ += static_cast<size_t>(std::count_if(
            back.begin(), back.end(), [at](const Component* c) { return c->serial_ < at; }));
        updateEnd_ += back.size();
    }
    std::vector<Component*> merged;
    merged.reserve(updaters_.size() + back.size());
    // std::merge needs both inputs sorted by serial, hence the sort above, and the result keeps
    // updaters_ in order.
    std::merge(updaters_.begin(), updaters_.end(), back.begin(), back.end(),
               std::back_inserter(merged), bySerial);
    updaters_.swap(merged);
    for (Component* c : back) c->inUpdaters_ = true;
}

// deltaRuns_ stores the first frame and the delta of each stretch with an equal delta. With runs
// (1, 0.016) and (50, 0.033), frame 49 gives 0.016 and frame 50 gives 0.033. A frame older than
// the oldest run kept gets that run's delta.
float Runtime::DeltaTimeOf(uint64_t frame) const {
    auto it = std::upper_bound(
        deltaRuns_.begin(), deltaRuns_.end(), frame,
        [](uint64_t f, const std::pair<uint64_t, float>& run) { return f < run.first; });
    if (it == deltaRuns_.begin()) return deltaRuns_.empty() ? deltaTime_ : it->second;
    return std::prev(it)->second;
}

// First later frame with another delta, or the frame after the current one if the run still lasts.
// With runs starting at 1 and 50 and frame_ at 80, frame 10 gives 50 and frame 60 gives 81.
uint64_t Runtime::NextDeltaChange(uint64_t frame) const {
    auto it = std::upper_bound(
        deltaRuns_.begin(), deltaRuns_.end(), frame,
        [](uint64_t f, const std::pair<uint64_t, float>& run) { return f < run.first; });
    return it == deltaRuns_.end() ? frame_ + 1 : it->first;
}

// Puts a component into the update lists at its place by serial. StartComponents calls it before
// Frame sets the Update cursor, so no cursor has to move.
void Runtime::Started(Component* c) {
    // Mostly the newest components start, so the place is found from the back.
    const auto insert = [c](std::vector<Component*>& list) {
        auto it = list.end();
        while (it != list.begin() && (*(it - 1))->serial_ > c->serial_) --it;
        list.insert(it, c);
    };
    if (c->hasUpdate_) {
        insert(updaters_);
        c->inUpdaters_ = true;
    }
    if (c->hasLateUpdate_) insert(lateUpdaters_);
}

void Runtime::StartComponents() {
    if (!startPending_) return;
    // Cleared before the loop, so that a component created by a Start call sets it again for the
    // next look.
    startPending_ = false;
    const size_t count = unstarted_.size();
    // Only the components made since the last look, unless something was switched on
    // (the rest, inactive or disabled then, are as they were).
    size_t from = 0;
    // With unstarted serials 3, 8, 20, 21 and startFromSerial_ at 20, the search gives index 2,
    // and 3 and 8 are passed over.
    if (!startAll_)
        from = static_cast<size_t>(
            std::lower_bound(
                unstarted_.begin(), unstarted_.end(), startFromSerial_,
                [](const Component* c, uint64_t serial) { return c->serial_ < serial; }) -
            unstarted_.begin());
    startAll_ = false;
    for (size_t i = from; i < count && i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->awoken_ && !c->started_ && c->enabled_ && !c->destroyed_ &&
            c->object_->activeInHierarchy_) {
            // Marked and listed before Start runs. As Frame starts components ahead of its Update
            // loop, the first Update can follow in the same frame.
            c->started_ = true;
            Started(c);
            c->Start();
        }
    }
    // Those made by the calls above are looked at next time.
    startFromSerial_ = count < unstarted_.size() ? unstarted_[count]->serial_ : nextSerial_;
    // Only those looked at above can have started: the ones before were left as they were.
    unstarted_.erase(
        std::remove_if(
            unstarted_.begin() + static_cast<std::ptrdiff_t>(std::min(from, unstarted_.size())),
            unstarted_.end(), [](const Component* c) { return c->started_; }),
        unstarted_.end());
}

// --- scenes

void Runtime::LoadScene(const std::string& name) {
    // Carried out at the end of Frame. A second request before then replaces the first, and an
    // empty name counts as no request.
    pendingScene_ = name;
}

// An unknown name is logged and the present scene stays untouched.
void Runtime::LoadSceneNow(const std::string& name) {
    auto it = SceneMap().find(name);
    if (it == SceneMap().end()) {
        Log::Error("Engine", "Scenes", "no scene named \"" + name + "\"");
        return;
    }
    for (auto& r : roots_)
        if (!r->persistent_) r->Destroy();
    // The old scene has to be gone before the builder runs, or the builder's lookups could find
    // its objects.
    ProcessRemovals();
    activeScene_ = name;
    it->second(*this);
}

// --- routines

RoutineRef Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    // The task takes over the coroutine frame, and FinishTask or the destructor destroys it. root
    // is the handle to destroy; leaf is the one Resume continues and whose wait is tested.
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    task->owner = owner;
    if (owner) owner->hasRoutines_ = true;
    // Listed before the first Resume, so a StopRoutines call from inside the routine finds it.
    tasks_.push_back(task);
    // The routine runs at once, inside this call, up to its first suspension.
    Resume(task.get());
    return RoutineRef(task);
}

// running marks a coroutine that is executing, whose frame must not be destroyed. Stop requests
// made meanwhile are only noted, and are honoured here once control is back.
void Runtime::Resume(RoutineTask* task) {
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if (task->done || task->stopRequested) FinishTask(task);
}

// Ends the task but leaves its entry in tasks_, so loops that walk by index stay valid;
// ResumeRoutines erases it later.
void Runtime::FinishTask(RoutineTask* task) {
    if (task->root) {
        task->root.destroy();
        task->root = {};
    }
    task->leaf = {};
    task->done = true;
    task->owner = nullptr;
    tasksEnded_ = true;
}

void Runtime::StopRoutine(const std::shared_ptr<RoutineTask>& task) {
    if (!task || task->done) return;
    if (task->running) {
        task->stopRequested = true;  // finished once it next suspends
        return;
    }
    FinishTask(task.get());
}

void Runtime::StopRoutines(Component* owner) {
    // Most components never start one, and a removal stops them all.
    if (owner && !owner->hasRoutines_) return;
    // A null owner matches the unfinished tasks started without one. Walking by index tolerates
    // tasks_ growing when a destroyed frame's cleanup starts a routine.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* task = tasks_[i].get();
        if (!task || task->owner != owner || task->done) continue;
        if (task->running)
            task->stopRequested = true;  // finished once it next suspends
        else
            FinishTask(task);
    }
}

int Runtime::runningRoutineCount() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t && !t->done; }));
}

// Not a pure query: HeldFor and RealCount move their counters on each call, so ask once per task
// and frame.
bool Runtime::IsWaitOver(const RoutineWait& w) const {
    // A wait that began in this frame is not over before the next one.
    if (w.frame >= frame_) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return time_ >= w.until;
        case RoutineWait::Kind::RealTime:
            return unscaledTime_ >= w.until;
        case RoutineWait::Kind::Until:
            return w.condition();
        case RoutineWait::Kind::While:
            return !w.condition();
        case RoutineWait::Kind::Task:
            return !w.task || w.task->done;
        case RoutineWait::Kind::Woken:
            return true;  // once its task is no longer asleep
        case RoutineWait::Kind::HeldFor: {
            // As a routine that looked every frame: first whether it has held long
            // enough, then one more look at the condition.
            float& held = w.counter ? *w.counter : w.held;
            // With a delay of 0.5 and frames of 0.25, three looks raise the count to 0.25, 0.5 and
            // 0.75, and the fourth ends the wait. A count equal to the delay is not enough.
            if (!(held <= w.delay)) return true;
            if (w.interrupt && w.interrupt()) return true;
            held = w.condition() ? held + deltaTime_ : 0.0f;
            return false;
        }
        // Counts real time, unaffected by timeScale_, and is over on reaching the delay. Unlike
        // HeldFor it needs a counter to be set.
        case RoutineWait::Kind::RealCount:
            *w.counter += unscaledDeltaTime_;
            return *w.counter >= w.delay;
    }
    return true;
}

void Runtime::ResumeRoutines() {
    // Routines started during this step are appended and visited too; their waits
    // began in this frame, so they do not resume before the next one.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* task = tasks_[i].get();
        if (!task || task->done || task->running || task->asleep || !task->leaf) continue;
        if (!IsWaitOver(task->leaf.promise().wait)) continue;
        Resume(task);
    }
    // Erasing waits until the walk is finished, as it would shift the indices.
    if (!tasksEnded_) return;
    tasksEnded_ = false;
    std::erase_if(tasks_, [](const auto& t) { return !t || t->done; });
}

// --- the frame

void Runtime::SetInputHandler(const std::string& name, std::function<void(Runtime&)> handler,
                              std::function<bool(const Runtime&)> idle) {
    if (handler) {
        inputHandlers_[name] = std::move(handler);
        // Without an idle function, IdleFrames returns 0 for as long as the handler is set.
        inputHandlerIdle_[name] = std::move(idle);
    } else {
        inputHandlers_.erase(name);
        inputHandlerIdle_.erase(name);
    }
    inputHandlersChanged_ = true;
}

// Input is polled and real time counted in the first frame alone, and rendering happens once. With
// realDelta 0.02 and three frames per step, an unscaled, uncapped game clock gains 0.06 and the
// real clock 0.02.
void Runtime::Step(float realDelta) {
    MakeCurrent();
    // Read again after every frame: fast forward may start or end inside this Step.
    for (int i = 0; i < framesPerStep_; ++i) Frame(realDelta, i == 0 ? realDelta : 0, i == 0);
    backend_->Render(*this);
}

void Runtime::AdvanceClocks(float gameDelta, float realDelta) {
    ++frame_;
    unscaledDeltaTime_ = realDelta;
    // Capped first, scaled second: a delta of 0.5 with a maximum of 0.1 and a scale of 2 gives
    // 0.2. The real clock is not capped.
    deltaTime_ = std::min(gameDelta, maximumDeltaTime_) * timeScale_;
    // A steady delta adds no entries, so a run can span many frames. DeltaTimeOf and
    // NextDeltaChange rely on the runs being in frame order.
    if (deltaRuns_.empty() || deltaRuns_.back().second != deltaTime_) {
        // Sleepers catch up over the last thousands of runs at most.
        if (deltaRuns_.size() >= 4096)
            deltaRuns_.erase(deltaRuns_.begin(), deltaRuns_.begin() + 2048);
        deltaRuns_.emplace_back(frame_, deltaTime_);
    }
    time_ += deltaTime_;
    unscaledTime_ += realDelta;
}

// Tells how many coming frames, up to most, would have no work, so that SkipFrames can replace
// them; 0 asks for a normal frame. Conditions are tested once, as they stand now, while timed
// waits lower the count to the frames before they end.
uint64_t Runtime::IdleFrames(float frameSeconds, uint64_t most) const {
    if (most == 0 || framesPerStep_ != 1 || startPending_ || !pendingScene_.empty() ||
        !destroyQueue_.empty() || !componentDestroyQueue_.empty() || inputHandlersChanged_ ||
        !input_.Still())
        return 0;
    // The routines first: a moving board mostly has one due in the next frame.
    // The clocks as the frames to come would leave them.
    const float gameDelta = std::min(frameSeconds, maximumDeltaTime_) * timeScale_;
    uint64_t frames = most;
    idleHeld_.clear();
    // Marks idleHeld_ as unusable until the scan completes, since an early return leaves it partly
    // filled.
    idleHeldFrame_ = UINT64_MAX;
    for (const auto& t : tasks_) {
        if (!t || t->done || t->running || t->asleep || !t->leaf) continue;
        RoutineWait& w = t->leaf.promise().wait;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
            case RoutineWait::Kind::Woken:
                return 0;
            // The awaited task is in the scan itself, where its own wait limits the count.
            case RoutineWait::Kind::Task:
                if (!w.task || w.task->done) return 0;
                break;
            case RoutineWait::Kind::Until:
                if (w.condition()) return 0;
                break;
            case RoutineWait::Kind::While:
                if (!w.condition()) return 0;
                break;
            case RoutineWait::Kind::GameTime:
            case RoutineWait::Kind::RealTime: {
                const bool game = w.kind == RoutineWait::Kind::GameTime;
                double clock = game ? time_ : unscaledTime_;
                // The first frame whose clock reaches the wait's end resumes it.
                for (uint64_t k = 0; k < frames; ++k) {
                    // Example: at clock 0.5 with steps of 0.25 and an end at 1.0, k = 0 reaches
                    // 0.75 and k = 1 reaches 1.0, so one frame can be skipped and the next resumes
                    // the routine.
                    clock += game ? gameDelta : frameSeconds;
                    if (clock >= w.until) {
                        frames = k;
                        break;
                    }
                }
                break;
            }
            case RoutineWait::Kind::RealCount: {
                idleHeld_.emplace_back(&w, false);
                if (w.condition()) break;  // reaching the limit only starts the count again
                float count = *w.counter;
                for (uint64_t k = 0; k < frames; ++k) {
                    count += frameSeconds;
                    if (count >= w.delay) {
                        frames = k;
                        break;
                    }
                }
                break;
            }
            case RoutineWait::Kind::HeldFor: {
                // A copy, so asking does not advance the wait; SkipFrames does that.
                float held = w.counter ? *w.counter : w.held;
                if (!(held <= w.delay) || (w.interrupt && w.interrupt())) return 0;
                const bool holds = w.condition();
                idleHeld_.emplace_back(&w, holds);
                if (!holds) break;  // its counter stays at 0 while nothing changes
                // A frame resumes it once the count it starts with is past the delay.
                for (uint64_t k = 0; k < frames; ++k) {
                    if (!(held <= w.delay)) {
                        frames = k;
                        break;
                    }
                    held += gameDelta;
                }
                break;
            }
        }
        if (frames == 0) return 0;
    }
    for (const auto& [name, idle] : inputHandlerIdle_)
        if (!idle || !idle(*this)) return 0;
    // One component with a call due is enough to refuse, unless it reports itself idle through
    // IsIdle.
    const auto awake = [](const Component* c, bool hasCall) {
        return hasCall && !c->asleep_ && c->enabled_ && !c->destroyed_ &&
               c->object_->activeInHierarchy_ && !c->IsIdle();
    };
    for (const Component* c : updaters_)
        if (awake(c, c->hasUpdate_)) return 0;
    for (const Component* c : lateUpdaters_)
        if (awake(c, c->hasLateUpdate_)) return 0;
    if (animation_->Moving()) return 0;
    // Lets SkipFrames reuse idleHeld_ while no further frame has run.
    idleHeldFrame_ = frame_;
    return frames;
}

// Advances the clocks and the counting waits as that many idle frames would, without callbacks,
// animation or rendering. The count should come from IdleFrames, because nothing here checks
// whether work falls due on the way.
void Runtime::SkipFrames(uint64_t frames, float frameSeconds) {
    if (frames == 0) return;
    MakeCurrent();
    // The held waits count the frames their condition holds in, or drop to 0: those
    // IdleFrames saw, unless a frame ran since.
    if (idleHeldFrame_ != frame_) {
        idleHeld_.clear();
        for (auto& t : tasks_) {
            if (!t || t->done || t->running || t->asleep || !t->leaf) continue;
            RoutineWait& w = t->leaf.promise().wait;
            if (w.kind == RoutineWait::Kind::HeldFor) idleHeld_.emplace_back(&w, w.condition());
            // The flag is not read for RealCount, whose loop branch leaves before using it.
            if (w.kind == RoutineWait::Kind::RealCount) idleHeld_.emplace_back(&w, false);
        }
    }
    for (uint64_t i = 0; i < frames; ++i) {
        // One frame at a time rather than one large delta, so the cap, the frame number and the
        // counters come out as in real frames.
        AdvanceClocks(frameSeconds, frameSeconds);
        for (auto& [w, holds] : idleHeld_) {
            if (w->kind == RoutineWait::Kind::RealCount) {
                // Its routine would start the count again, with nothing else to do.
                *w->counter += unscaledDeltaTime_;
                if (*w->counter >= w->delay) *w->counter = 0;
                continue;
            }
            float& count = w->counter ? *w->counter : w->held;
            count = holds ? count + deltaTime_ : 0.0f;
        }
    }
    // Moves the mark along, so a second skip straight after this one can use the same list.
    idleHeldFrame_ = frame_;
    input_.BeginFrame();
}

void Runtime::Frame(float gameDelta, float realDelta, bool poll) {
    AdvanceClocks(gameDelta, realDelta);

    input_.BeginFrame();
    if (poll) backend_->PollInput(input_);
    if (inputHandlersChanged_) {
        inputHandlersChanged_ = false;
        inputHandlerCalls_.clear();
        // Handlers are copied in name order, the order of the map.
        for (auto& [name, handler] : inputHandlers_) inputHandlerCalls_.push_back(handler);
    }
    // Rebuilt only above, so a handler that sets handlers changes the next frame's calls.
    for (auto& handler : inputHandlerCalls_) handler(*this);

    StartComponents();
    // isActiveAndEnabled, inline: these loops visit every started component each frame.
    const auto live = [](const Component* c) {
        return c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_;
    };
    updating_ = true;
    // Members rather than locals, because WakeAll moves both when it inserts into updaters_ during
    // the loop.
    updateEnd_ = updaters_.size();
    for (updateCursor_ = 0; updateCursor_ < updateEnd_ && updateCursor_ < updaters_.size();
         ++updateCursor_) {
        Component* c = updaters_[updateCursor_];
        // Tested just before the call, since an Update earlier in the loop may have disabled,
        // deactivated or put this component to sleep.
        if (c->hasUpdate_ && !c->asleep_ && live(c)) c->Update();
    }
    updating_ = false;
    ResumeRoutines();
    animation_->Advance(*this);
    const size_t lateUpdaters = lateUpdaters_.size();
    for (size_t i = 0; i < lateUpdaters && i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->hasLateUpdate_ && live(c)) c->LateUpdate();
    }

    ProcessRemovals();
    if (!pendingScene_.empty()) {
        // Emptied before loading, so a LoadScene call made by the builder is kept for the end of
        // the next frame.
        const std::string scene = std::exchange(pendingScene_, {});
        LoadSceneNow(scene);
    }
}

}  // namespace engine
