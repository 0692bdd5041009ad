/*
 * Pins down when the scene calls MonoBehaviour hooks and how activation, destruction and prefabs
 * affect them. Recorder and the smaller behaviours write each call through Note into the fixture's
 * trace, and tests compare that trace after driving TestWorld frame by frame. Adding a component
 * to an active object already runs Awake and OnEnable, while Start waits for the next frame, so
 * many tests clear the trace between setup and the frame they examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Points at the running test's trace, and is null between tests so that a late hook call is
// dropped instead of written to a dead vector.
std::vector<std::string>* g_trace = nullptr;

void Note(const std::string& text) {
  if (g_trace != nullptr) g_trace->push_back(text);
}

class Recorder : public MonoBehaviour {
 public:
  // Prefixes each entry, to tell several recorders apart. It is usually set after AddComponent
  // returns, so Awake and OnEnable on an active object are still noted under "r".
  std::string tag = "r";
  bool destroySelfInUpdate = false;

 protected:
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start"); }
  void FixedUpdate() override { Note(tag + ".FixedUpdate"); }
  void Update() override {
    Note(tag + ".Update");
    if (destroySelfInUpdate) {
      Destroy(&gameObject());
      Destroy(&gameObject());  // twice is harmless
    }
  }
  void LateUpdate() override { Note(tag + ".LateUpdate"); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// Reads a sibling in Awake, which only works if the whole tree exists before the first Awake.
class NeedsSibling : public MonoBehaviour {
 public:
  // Stays false if Awake never runs, which the prefab test uses to show that the asset was not
  // awakened.
  bool sawSibling = false;

 protected:
  void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The trace is a fixture member while each world is a local of the test body, so the world is
  // torn down first and its last hook calls still have a vector to write to.
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

}  // namespace

TEST_F(LifecycleTest, OneFrameRunsThePhasesInTheEngineOrder) {
  // 0.02 s frames: exactly one fixed step per frame.
  testsupport::TestWorld world({.frameSeconds = 0.02});
  GameObject& go = world.scene().CreateObject("a");
  go.AddComponent<Recorder>();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  trace.clear();
  // Start comes even before the first fixed step, and the second frame below shows that it runs
  // just once.
  world.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  trace.clear();
  world.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesGoNull) {
  testsupport::TestWorld world({.frameSeconds = 0.02});
  GameObject& go = world.scene().CreateObject("a");
  auto& recorder = go.AddComponent<Recorder>();
  recorder.destroySelfInUpdate = true;
  // Handles are taken before the frame because the plain references dangle once the object is
  // destroyed. A Ref notices the destruction, compares equal to null and throws when used.
  Ref<GameObject> handle(go);
  Ref<Recorder> componentHandle(recorder);
  trace.clear();
  world.Frame();
  // LateUpdate still ran in the frame of the request; the destruction came after it.
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                             "r.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(componentHandle);
  EXPECT_TRUE(handle == nullptr);
  EXPECT_THROW(handle->name(), MissingReferenceError);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  testsupport::TestWorld world({.frameSeconds = 0.1});
  GameObject& go = world.scene().CreateObject("a");
  Ref<GameObject> handle(go);
  // Frames end at 0.1, 0.2, 0.3 and 0.4 s, so a delay of 0.35 s outlives three frames and falls
  // due in the fourth.
  world.scene().Destroy(go, 0.35f);
  world.Frames(3);
  EXPECT_TRUE(handle);
  world.Frame();
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtreeAndCallsEveryOnDestroy) {
  testsupport::TestWorld world;
  GameObject& parent = world.scene().CreateObject("p");
  parent.AddComponent<Recorder>().tag = "p";
  GameObject& child = world.scene().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>().tag = "c";
  Ref<GameObject> childHandle(child);
  trace.clear();
  // Takes effect inside the call, so no frame is needed before the checks. They look only for the
  // presence of both OnDestroy entries and leave the order of parent and child open.
  DestroyImmediate(&parent);
  EXPECT_FALSE(childHandle);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "c.OnDestroy"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "p.OnDestroy"), trace.end());
  EXPECT_TRUE(world.scene().roots().empty());
}

TEST_F(LifecycleTest, DeactivatingDisablesTheSubtreeAndReactivatingEnablesIt) {
  testsupport::TestWorld world({.frameSeconds = 0.02});
  GameObject& parent = world.scene().CreateObject("p");
  GameObject& child = world.scene().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>().tag = "c";
  trace.clear();
  parent.SetActive(false);
  // The child keeps its own active flag and is inactive only through its parent, which is why
  // reactivating the parent is enough to bring it back.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // A full frame passes while inactive and adds nothing to the trace. Start was still pending at
  // that point, so it shows up only after reactivation.
  world.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
  trace.clear();
  parent.SetActive(true);
  world.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectAwakeOnFirstActivation) {
  testsupport::TestWorld world;
  GameObject& go = world.scene().CreateObject("a");
  // Has to come before AddComponent, which would otherwise run Awake at once.
  go.SetActive(false);
  go.AddComponent<Recorder>();
  EXPECT_TRUE(trace.empty());
  go.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesButKeepsItsObjectAlive) {
  testsupport::TestWorld world;
  GameObject& go = world.scene().CreateObject("a");
  auto& recorder = go.AddComponent<Recorder>();
  recorder.SetEnabled(false);
  // Drops the Awake, OnEnable and OnDisable entries of the setup, so the two frames must leave the
  // trace empty.
  trace.clear();
  world.Frames(2);
  EXPECT_TRUE(trace.empty());
  recorder.SetEnabled(true);
  world.Frame();
  // SetEnabled(true) is what calls OnEnable, so it precedes everything the frame adds.
  EXPECT_EQ(trace.front(), "r.OnEnable");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "r.Update"), trace.end());
}

TEST_F(LifecycleTest, PrefabCopiesAreIndependentAndAwakeSeesTheWholeTree) {
  testsupport::TestWorld world;
  Prefab prefab("Box", [](GameObject& root) {
    // Added before the Recorder on purpose: if Awake ran as each component is added, the sibling
    // would not exist yet and sawSibling would stay false.
    root.AddComponent<NeedsSibling>();
    root.AddComponent<Recorder>();
    GameObject& child = root.scene().CreateObject("Lid", &root.transform());
    child.transform().SetLocalPosition(Vector3(0, 1, 0));
  });
  GameObject& a = prefab.Instantiate(world.scene());
  GameObject& b = prefab.Instantiate(world.scene());
  EXPECT_EQ(a.name(), "Box(Clone)");
  EXPECT_TRUE(a.GetComponent<NeedsSibling>()->sawSibling);
  // Moves the lid of one copy only; the other still has the position set by the builder, so the
  // two share no transform.
  a.transform().Find("Lid")->SetLocalPosition(Vector3(5, 5, 5));
  EXPECT_EQ(b.transform().Find("Lid")->localPosition(), Vector3(0, 1, 0));

  // The asset is built once, in a scene of its own, and gets no lifecycle calls.
  trace.clear();
  const GameObject& asset = prefab.Asset();
  // The same address twice means that repeated calls return one cached asset.
  EXPECT_EQ(&asset, &prefab.Asset());
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(asset.GetComponent<NeedsSibling>()->sawSibling);
  // Just the two instances are found, since the asset's own Recorder lives outside this scene.
  EXPECT_EQ(world.scene().FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
  testsupport::TestWorld world;
  GameObject& go = world.scene().CreateObject("hidden");
  go.AddComponent<Recorder>();
  go.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndOtherBehavioursStillRun) {
  struct Thrower : MonoBehaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  testsupport::TestWorld world;
  // The throwing object is created first, so in a walk by creation order the Recorder is reached
  // only if the exception was contained.
  world.scene().CreateObject("bad").AddComponent<Thrower>();
  world.scene().CreateObject("good").AddComponent<Recorder>();
  trace.clear();
  world.Frame();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "r.Update"), trace.end());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Update failed: boom"));
}

TEST_F(LifecycleTest, APrefabCanChooseTheTransformTypeOfItsRoot) {
  struct PanelTransform : Transform {};
  testsupport::TestWorld world;
  Prefab panel = Prefab::WithRoot<PanelTransform>("Panel", [](GameObject& root) { root.AddComponent<Recorder>(); });
  GameObject& instance = panel.Instantiate(world.scene());
  // The casts succeed only if the root was built with PanelTransform from the start, for both the
  // instance and the asset.
  EXPECT_NE(dynamic_cast<PanelTransform*>(&instance.transform()), nullptr);
  EXPECT_NE(dynamic_cast<const PanelTransform*>(&panel.Asset().transform()), nullptr);
}

namespace {

// Each overrides some per-frame hooks in a different way the scene must see through.
class PublicUpdater : public MonoBehaviour {
 public:
  void Update() override { Note("public.Update"); }
};
class ProtectedLateUpdater : public MonoBehaviour {
 protected:
  void LateUpdate() override { Note("protected.LateUpdate"); }
};
class PrivateFixedUpdater : public MonoBehaviour {
 private:
  void FixedUpdate() override { Note("private.FixedUpdate"); }
};
// Its Update comes from the base class, so looking only at the hooks a class declares itself would
// miss it.
class InheritsItsUpdate : public PublicUpdater {
 protected:
  void Awake() override { Note("inherited.Awake"); }
};
// Has no per-frame hook, so its second frame must leave an empty trace.
class OnlyStarts : public MonoBehaviour {
 protected:
  void Start() override { Note("start-only.Start"); }
};

struct HookCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*add)(GameObject&);
  std::vector<std::string> expected;  // the trace of the second frame
};

// Takes the trace handling from LifecycleTest and adds only the parameter interface, which avoids
// a second ::testing::Test base.
class SceneHookTest : public LifecycleTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(SceneHookTest, EveryOverriddenPerFrameHookRunsEachFrame) {
  testsupport::TestWorld world{{.frameSeconds = 0.02}};
  GetParam().add(world.scene().CreateObject("a"));
  world.Frame();
  // Discards the first frame along with Awake and Start, leaving just the hooks that repeat.
  trace.clear();
  world.Frame();
  EXPECT_EQ(trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, SceneHookTest,
    ::testing::Values(HookCase{"PublicUpdate", [](GameObject& o) { o.AddComponent<PublicUpdater>(); }, {"public.Update"}},
                      HookCase{"ProtectedLateUpdate", [](GameObject& o) { o.AddComponent<ProtectedLateUpdater>(); },
                               {"protected.LateUpdate"}},
                      HookCase{"PrivateFixedUpdate", [](GameObject& o) { o.AddComponent<PrivateFixedUpdater>(); },
                               {"private.FixedUpdate"}},
                      HookCase{"UpdateInheritedFromABase", [](GameObject& o) { o.AddComponent<InheritsItsUpdate>(); },
                               {"public.Update"}},
                      HookCase{"NoPerFrameHookAtAll", [](GameObject& o) { o.AddComponent<OnlyStarts>(); }, {}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

// Changes one behaviour's Update makes to the others, in the same walk.
class Meddler : public MonoBehaviour {
 public:
  // In all four pointers null means no change. The targets are not owned.
  Behaviour* toDisable = nullptr;
  Behaviour* toDestroy = nullptr;
  GameObject* addTo = nullptr;
  Behaviour* toEnable = nullptr;

 protected:
  void Update() override {
    Note("meddler.Update");
    if (toDisable != nullptr) toDisable->SetEnabled(false);
    if (toDestroy != nullptr) DestroyImmediate(toDestroy);
    if (toEnable != nullptr) toEnable->SetEnabled(true);
    if (addTo != nullptr) addTo->AddComponent<Recorder>().tag = "added";
    // Cleared so that the changes happen in one frame only; toDestroy would also dangle after
    // DestroyImmediate.
    toDisable = toDestroy = toEnable = nullptr;
    addTo = nullptr;
  }
};

TEST_F(LifecycleTest, ChangesMadeDuringTheUpdateWalkTakeEffectAtOnceOrNextFrame) {
  testsupport::TestWorld world;
  Scene& scene = world.scene();
  // Created first so that its Update runs ahead of the others, which are then changed before their
  // own turn.
  auto& meddler = scene.CreateObject("m").AddComponent<Meddler>();
  auto& disabled = scene.CreateObject("d").AddComponent<Recorder>();
  disabled.tag = "disabled";
  auto& destroyed = scene.CreateObject("x").AddComponent<Recorder>();
  destroyed.tag = "destroyed";
  auto& reenabled = scene.CreateObject("e").AddComponent<Recorder>();
  reenabled.tag = "reenabled";
  // Lets every recorder get its Start out of the way, so that a missing Update below can only come
  // from the meddler's changes.
  world.Frame();
  reenabled.SetEnabled(false);

  meddler.toDisable = &disabled;
  meddler.toDestroy = &destroyed;
  meddler.toEnable = &reenabled;
  // The object exists before the walk; only its Recorder is added during it.
  meddler.addTo = &scene.CreateObject("n");
  trace.clear();
  world.Frame();
  // Searches only what was noted since the last clear, so each answer is about a single frame.
  auto updated = [&](const std::string& tag) {
    return std::find(trace.begin(), trace.end(), tag + ".Update") != trace.end();
  };
  EXPECT_TRUE(updated("meddler"));
  EXPECT_FALSE(updated("disabled"));
  EXPECT_FALSE(updated("destroyed"));
  EXPECT_TRUE(updated("reenabled"));  // later in the order, enabled before its turn
  EXPECT_FALSE(updated("added"));     // waits for its Start

  trace.clear();
  world.Frame();
  EXPECT_TRUE(updated("added"));
  EXPECT_TRUE(updated("reenabled"));
  EXPECT_FALSE(updated("disabled"));
}

}  // namespace
