/*
 * Exercises the scene: objects, their components, the calls these receive, and the lookups,
 * templates and scene changes built on them. A probe component writes each lifecycle call to a
 * list owned by the fixture, and tests compare that list with the exact order expected. Activation
 * acts at once, while starts, updates and removals happen inside a frame step, so many checks are
 * made both before and after one. Short tests of the random source, rounding and the clock close
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

// Points at the running fixture's list; null outside a fixture's life, when probes write nothing.
std::vector<std::string>* gCalls = nullptr;

// Writes every lifecycle call, prefixed with the object's name.
class Probe : public Component {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) {
        // The name is read at the time of the call, so renaming an object changes its later
        // entries.
        if (gCalls) gCalls->push_back(gameObject().name + "." + what);
    }
};

class Chip : public Component {};
// Derives from Chip so that lookups for the base type can be checked to find it too.
class Bomb : public Chip {};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> calls;
    Runtime runtime;
    SceneFixture() { gCalls = &calls; }
    // This body runs before the members are destroyed, so probes removed along with the game find
    // no list to write to.
    ~SceneFixture() override { gCalls = nullptr; }
};

TEST_F(SceneFixture, LifecycleOrderOfANewComponent) {
    GameObject* o = runtime.CreateObject("A");
    o->AddComponent<Probe>();
    // Both calls come from within AddComponent, before any frame; Start waits for the first step.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update",
                                               "A.Update"}));
    calls.clear();
    o->Destroy();
    EXPECT_TRUE(calls.empty()) << "removal waits for the end of the frame";
    runtime.Step(kFrame);
    // The object still gets its update in the frame that removes it, and is disabled before it is
    // destroyed.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneFixture, InactiveParentDefersAwakeUntilActivated) {
    GameObject* parent = runtime.CreateObject("P");
    parent->SetActive(false);
    GameObject* child = runtime.CreateObject("C", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty());
    // The child's own switch is on; only the parent's state keeps it from being active in the
    // hierarchy.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    runtime.Step(kFrame);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // The delayed Awake comes from within SetActive, without a frame in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "C.OnDisable");
}

// A mask that hides its own object as it is enabled (a goal display for another goal).
class HidesItself : public Component {
  protected:
    void OnEnable() override { gameObject().SetActive(false); }
};

TEST_F(SceneFixture, AnObjectThatSwitchesItselfOffAsItWakesKeepsItsChildrenAsleep) {
    GameObject* panel = runtime.CreateObject("Panel");
    // The tree is built asleep so that one activation has to walk from the panel through the mask
    // to the child.
    panel->SetActive(false);
    GameObject* mask = runtime.CreateObject("Mask", panel);
    mask->AddComponent<HidesItself>();
    GameObject* child = runtime.CreateObject("C", mask);
    child->AddComponent<Probe>();
    // The mask turns itself off in the middle of this activation. The child must be judged by the
    // mask's state after its OnEnable, or it would wake under a hidden parent.
    panel->SetActive(true);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(calls.empty()) << "nothing under the hidden mask woke";
    runtime.Step(kFrame);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SceneFixture, DisabledComponentNeitherStartsNorUpdates) {
    auto* p = runtime.CreateObject("A")->AddComponent<Probe>();
    p->SetEnabled(false);
    runtime.Step(kFrame);
    // Switching it off right after it was added takes back neither Awake nor OnEnable; it only
    // adds OnDisable and holds back Start.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    p->SetEnabled(true);
    runtime.Step(kFrame);
    EXPECT_EQ(calls.back(), "A.Update");
}

// The frame calls Update in creation order, however late each component started.
TEST_F(SceneFixture, UpdatesFollowCreationOrderWhateverTheStartOrder) {
    GameObject* late = runtime.CreateObject("Late");
    late->SetActive(false);
    late->AddComponent<Probe>();
    auto* disabled = runtime.CreateObject("Disabled")->AddComponent<Probe>();
    disabled->SetEnabled(false);
    runtime.CreateObject("Early")->AddComponent<Probe>();
    // Only the third probe starts here, although it is the youngest of the three.
    runtime.Step(kFrame);
    late->SetActive(true);
    disabled->SetEnabled(true);
    // Drops the wake and enable calls made just above, leaving only what the frames do.
    calls.clear();
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    // All pending starts run before the first update, and both passes go by creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"Late.Start", "Disabled.Start", "Late.Update",
                                               "Disabled.Update", "Early.Update", "Late.Update",
                                               "Disabled.Update", "Early.Update"}));

    // Made during a frame: it starts and updates from the next one, after the older ones.
    struct Spawner : Component {
        // The flag limits it to one spawn; otherwise every further frame would add a probe and
        // upset the lists below.
        void Update() override {
            if (!done) runtime().CreateObject("Spawned")->AddComponent<Probe>();
            done = true;
        }
        bool done = false;
    };
    runtime.CreateObject("Spawner")->AddComponent<Spawner>();
    runtime.Step(kFrame);
    // Discards the Awake and OnEnable the new probe wrote while the spawner was updating.
    calls.clear();
    runtime.Step(kFrame);
    // The start pass comes first, so the youngest probe opens the frame with Start and still
    // closes it with Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"Spawned.Start", "Late.Update", "Disabled.Update",
                                               "Early.Update", "Spawned.Update"}));
    calls.clear();
    late->SetActive(false);
    disabled->gameObject().Destroy();
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    // Deactivation is reported at once, ahead of the frames, and ends the updates. The destroyed
    // object updates once more and is disabled and destroyed after the others have updated.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Late.OnDisable", "Disabled.Update", "Early.Update",
                                        "Spawned.Update", "Disabled.OnDisable",
                                        "Disabled.OnDestroy", "Early.Update", "Spawned.Update"}));
}

TEST_F(SceneFixture, HandleReadsEmptyOnlyAfterTheFrameOfRemoval) {
    GameObject* o = runtime.CreateObject("Chip_Red");
    Handle<GameObject> objectHandle = o;
    Handle<Chip> chipHandle = o->AddComponent<Chip>();
    o->Destroy();
    EXPECT_TRUE(objectHandle);
    EXPECT_TRUE(chipHandle) << "a removed chip still exists until the end of the frame";
    runtime.Step(kFrame);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(chipHandle);
    // The handle gives null rather than the old address, which a raw pointer would still hold.
    EXPECT_EQ(chipHandle.get(), nullptr);
}

TEST_F(SceneFixture, RemovingOneComponentLeavesTheObject) {
    GameObject* o = runtime.CreateObject("A");
    Handle<Chip> chip = o->AddComponent<Chip>();
    o->AddComponent<Probe>();
    // Called on the component, not on its object, so only the component goes.
    chip->Destroy();
    runtime.Step(kFrame);
    EXPECT_FALSE(chip);
    EXPECT_EQ(o->GetComponent<Chip>(), nullptr);
    EXPECT_NE(o->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneFixture, MassRemovalLeavesAUsableScene) {
    GameObject* board = runtime.CreateObject("Slots");
    std::vector<Handle<Chip>> chips;
    for (int i = 0; i < 500; ++i) {
        GameObject* slot = runtime.CreateObject("Slot_" + std::to_string(i), board);
        chips.emplace_back(runtime.CreateObject("Chip", slot)->AddComponent<Chip>());
        // Every third chip, 167 in all, is removed on its own in the first step; the other 333 go
        // with the board in the second.
        if (i % 3 == 0) chips.back()->gameObject().Destroy();  // child first, parent later
    }
    runtime.Step(kFrame);
    board->Destroy();
    runtime.Step(kFrame);
    for (auto& c : chips) EXPECT_FALSE(c);
    EXPECT_EQ(runtime.FindObjectsOfType<Chip>(true).size(), 0u);
    // The scene goes on working after it.
    runtime.CreateObject("Next")->AddComponent<Bomb>();
    runtime.Step(kFrame);
    // The bomb is counted as a chip because the lookup accepts derived types.
    EXPECT_EQ(runtime.FindObjectsOfType<Chip>().size(), 1u);
    // Only the object made last remains: the board, its slots and the chips no longer count.
    EXPECT_EQ(runtime.objectCount(), 1);
}

TEST_F(SceneFixture, DestroyFromOnDestroyIsAlsoRemovedThisFrame) {
    struct Chain : Component {
        Handle<GameObject> next;
        void OnDestroy() override {
            if (next) next->Destroy();
        }
    };
    GameObject* a = runtime.CreateObject("A");
    GameObject* b = runtime.CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    Handle<GameObject> hb = b;
    a->Destroy();
    // One step has to be enough: the second removal is requested while the first is being carried
    // out, so the removal pass must also take requests that arrive during it.
    runtime.Step(kFrame);
    EXPECT_FALSE(hb);
}

TEST_F(SceneFixture, LookupsByTypeNameAndTag) {
    GameObject* root = runtime.CreateObject("Root");
    GameObject* hidden = runtime.CreateObject("Hidden", root);
    hidden->SetActive(false);
    hidden->AddComponent<Bomb>();
    GameObject* shown = runtime.CreateObject("Shown", root);
    shown->tag = "Chip";
    shown->AddComponent<Chip>();

    // Inactive objects are left out unless the argument is true, which brings in the hidden bomb
    // as the second chip.
    EXPECT_EQ(runtime.FindObjectsOfType<Chip>().size(), 1u);
    EXPECT_EQ(runtime.FindObjectsOfType<Chip>(true).size(), 2u);
    EXPECT_EQ(runtime.FindObjectsOfType<Bomb>(true).size(), 1u);
    EXPECT_EQ(runtime.Find("Shown"), shown);
    EXPECT_EQ(runtime.Find("Hidden"), nullptr) << "only active objects are found by name";
    EXPECT_EQ(runtime.FindWithTag("Chip"), shown);
    EXPECT_EQ(root->GetComponentsInChildren<Chip>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Chip>(true).size(), 2u);
    // Unlike the search by name over the whole scene, the search below an object also finds
    // inactive ones.
    EXPECT_EQ(root->FindDescendant("Hidden"), hidden);
}

TEST_F(SceneFixture, SendMessageReachesEveryComponentThatOffersIt) {
    struct Mixer : Component {
        int* hits;
        // The handler is registered in the constructor and captures this component. The argument
        // must hold exactly an int, as any_cast throws on another type.
        explicit Mixer(int* h) : hits(h) {
            ExposeMessage("LineMix",
                          [this](const std::any& arg) { *hits += std::any_cast<int>(arg); });
        }
    };
    int hits = 0;
    GameObject* o = runtime.CreateObject("Bomb");
    o->AddComponent<Mixer>(&hits);
    o->AddComponent<Mixer>(&hits);
    o->AddComponent<Chip>();
    // The result counts the handlers reached: two mixers add 5 each, and the chip, which offers
    // nothing, is passed over.
    EXPECT_EQ(o->SendMessage("LineMix", 5), 2);
    EXPECT_EQ(hits, 10);
    EXPECT_EQ(o->SendMessage("Unknown"), 0);
}

// The frame looks for components to start among the newest only, unless something was
// switched on: removals in between and template copies must not hide one from it.
TEST_F(SceneFixture, EveryComponentStartsOnceItCanAmongRemovalsAndCopies) {
    Templates::Register("TestProbe", [](GameObject& o) { o.AddComponent<Probe>(); });
    // Older than everything else here and still unstarted, so a search among the newest components
    // alone would miss it later.
    GameObject* waiting = runtime.CreateObject("Waiting");
    waiting->SetActive(false);
    waiting->AddComponent<Probe>();
    std::vector<GameObject*> gone;
    for (int i = 0; i < 3; ++i) gone.push_back(runtime.CreateObject("Gone"));
    for (GameObject* g : gone) g->AddComponent<Probe>();
    runtime.Step(kFrame);
    for (GameObject* g : gone) g->Destroy();
    runtime.Step(kFrame);
    calls.clear();
    // Awake and OnEnable ran inside Instantiate under the template's name; the new name shows only
    // from Start on.
    runtime.Instantiate("TestProbe")->name = "Copy";
    runtime.CreateObject("Made")->AddComponent<Probe>();
    runtime.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"TestProbe.Awake", "TestProbe.OnEnable",
                                               "Made.Awake", "Made.OnEnable", "Copy.Start",
                                               "Made.Start", "Copy.Update", "Made.Update"}));
    calls.clear();
    // Switching it on must widen the search for starts again. It then updates first, being the
    // oldest.
    waiting->SetActive(true);
    runtime.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"Waiting.Awake", "Waiting.OnEnable", "Waiting.Start",
                                               "Waiting.Update", "Copy.Update", "Made.Update"}));
}

TEST_F(SceneFixture, TemplatesBuildFreshCopiesThatWakeWhole) {
    struct Reads : Component {
        // Stays -1 until Awake runs, then tells whether a chip was found: 1 for yes, 0 for no.
        int seen = -1;
        void Awake() override { seen = gameObject().GetComponentInChildren<Chip>() ? 1 : 0; }
    };
    Templates::Register("TestBomb", [](GameObject& o) {
        o.AddComponent<Reads>();
        o.tag = "Chip";
    });
    Templates::Register("TestBombWithChild", [](GameObject& o) {
        // Added before the child that carries the chip, so an Awake run straight from AddComponent
        // would find none and record 0.
        auto* r = o.AddComponent<Reads>();
        (void)r;
        o.runtime().CreateObject("Body", &o)->AddComponent<Chip>();
    });
    GameObject* a = runtime.Instantiate("TestBombWithChild");
    GameObject* b = runtime.Instantiate("TestBombWithChild");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Reads>()->seen, 1) << "Awake runs after the whole recipe";
    EXPECT_EQ(runtime.Instantiate("NoSuchTemplate"), nullptr);
    GameObject* proto = runtime.Prototype("TestBombWithChild");
    ASSERT_NE(proto, nullptr);
    // Asking again gives the same prototype, whereas each Instantiate above built a separate
    // object.
    EXPECT_EQ(proto, runtime.Prototype("TestBombWithChild"));
    EXPECT_EQ(proto->GetComponent<Reads>()->seen, -1) << "a prototype never wakes";
    // The two are the copies a and b; the prototype has the component as well but is not counted.
    EXPECT_EQ(runtime.FindObjectsOfType<Reads>(true).size(), 2u) << "prototypes are not found";
}

TEST_F(SceneFixture, SceneLoadKeepsOnlyPersistentRoots) {
    Scenes::Register("Game", [](Runtime& r) { r.CreateObject("GameRoot"); });
    GameObject* keep = runtime.CreateObject("Keep");
    keep->DontDestroyOnLoad();
    Handle<GameObject> gone = runtime.CreateObject("LoaderOnly");
    runtime.LoadScene("Game");
    // The load is only requested so far; the old objects go and the new scene is built in the next
    // step.
    EXPECT_TRUE(gone);
    runtime.Step(kFrame);
    EXPECT_FALSE(gone);
    EXPECT_NE(runtime.Find("Keep"), nullptr);
    EXPECT_NE(runtime.Find("GameRoot"), nullptr);
    EXPECT_EQ(runtime.activeScene(), "Game");
}

TEST_F(SceneFixture, WorldTransformFollowsParents) {
    GameObject* parent = runtime.CreateObject("P");
    parent->localPosition = {10, 0, 0};
    parent->localRotation = 90;
    parent->localScale = {2, 2, 1};
    GameObject* child = runtime.CreateObject("C", parent);
    child->localPosition = {1, 0, 0};
    const Vec3 p = child->position();
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent's (10, 0), giving (10, 2).
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Takes a world position, so it has to be turned back through the parent: the local position
    // becomes (0, 5).
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-4);
    EXPECT_NEAR(child->position().y, 0, 1e-4);
    // With true the world transform is kept, so the parent's scale of 2 moves into the child's own
    // scale.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->localPosition.x, 0, 1e-4);
    EXPECT_NEAR(child->localScale.x, 2, 1e-4);
}

// The random source: integer ranges exclude the top, float ranges include both ends,
// and a seed fixes the sequence.
TEST(RandomSourceTest, RangesAndReproducibility) {
    RandomSource a(42), b(42);
    bool sawMin = false, sawTopMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawTopMinusOne |= v == 6;
        EXPECT_EQ(v, b.Range(3, 7));
        const float f = a.Range(-1.0f, 1.0f);
        // The result is not needed, but the draw is: b must make the same calls as a to stay at
        // the same point of the sequence.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTopMinusOne);
    // An empty range gives its lower bound, and a range of one gives its only value.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(0, 1), 0);
}

TEST(MathTest, RoundToIntGoesToEvenOnHalves) {
    struct Case {
        float in;
        int out;
    };
    // The halves tell the rules apart: always rounding up would turn 0.5 into 1 and 2.5 into 3,
    // while rounding to even gives 0 and 2.
    for (const Case c : {Case{0.5f, 0},
                         {1.5f, 2},
                         {2.5f, 2},
                         {-0.5f, 0},
                         {-1.5f, -2},
                         {2.4f, 2},
                         {2.6f, 3},
                         {12.5f, 12}})
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(TimeTest, DeltaFollowsScaleAndIsCapped) {
    Runtime runtime;
    runtime.SetMaximumDeltaTime(0.1f);
    runtime.Step(0.5f);
    // The cap limits game time only; the unscaled delta keeps the full half second.
    EXPECT_FLOAT_EQ(runtime.deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(runtime.unscaledDeltaTime(), 0.5f);
    runtime.SetTimeScale(0.5f);
    runtime.Step(0.05f);
    EXPECT_FLOAT_EQ(runtime.deltaTime(), 0.025f);
    // Game time adds the capped 0.1 and the scaled 0.05 x 0.5 = 0.025, while unscaled time adds
    // 0.5 and 0.05.
    EXPECT_NEAR(runtime.time(), 0.125, 1e-6);
    EXPECT_NEAR(runtime.unscaledTime(), 0.55, 1e-6);
}

}  // namespace
