/*
 * Builds the game's main canvas in code, from the HUD and the result screens to the settings
 * window and the black fade panel. The helpers create objects and hand references to the managers
 * that drive them, while BuildMainCanvas collects the objects its caller needs in a MainCanvas.
 * Button callbacks hold engine::Ref handles and test them before use, so a press after a manager
 * has gone does nothing. Siblings created later are drawn over earlier ones, so the order of the
 * build calls decides what covers what.
 */
#include "content/ui/main_canvas.h"

#include <array>
#include <string>
#include <utility>

#include "content/ui/language_choice.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/prefab.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/tutorial_type_name.h"
#include "game/flow/setting_plan.h"
#include "game/flow/tutorial_plan.h"
#include "game/ui/booster_rv_plan.h"
#include "game/ui/compliment_plan.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/pop_up.h"
#include "game/ui/pop_up_img_plan.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/widgets/simple_anim_parent.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::Vector2;
using marudo::RVTypeName;
using marudo::StageName;

const Color kPanelShade(0.0f, 0.0f, 0.0f, 0.45f);
const Color kGreen(0.22f, 0.74f, 0.36f);
const Color kOrange(1.0f, 0.55f, 0.12f);
const Color kBlue(0.23f, 0.47f, 0.92f);
const Color kGold(1.0f, 0.82f, 0.2f);
const Color kInk(0.16f, 0.17f, 0.22f);

// Anchor points as fractions of the parent rect, with (0, 0) at the bottom left. Offsets from them
// count right and up, so the money box, at kTopRight with {-40, -60}, is shifted left and down
// into the screen.
const Vector2 kTopLeft(0.0f, 1.0f);
const Vector2 kTopRight(1.0f, 1.0f);
const Vector2 kTop(0.5f, 1.0f);
const Vector2 kBottom(0.5f, 0.0f);
const Vector2 kLeft(0.0f, 0.5f);
const Vector2 kRight(1.0f, 0.5f);

// A full-screen screen the scene plans switch: transparent, letting touches through, with a
// SimpleAnimParent that animates everything below it in and out.
engine::GameObject& MakeScreen(engine::Scene& scene, std::string name, engine::Transform& parent) {
  engine::GameObject& screen = MakeStretchedRect(scene, std::move(name), parent).gameObject();
  AddImage(screen, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  screen.AddComponent<marudo::SimpleAnimParent>();
  return screen;
}

// Both callers pass a colour with zero alpha, so the shade starts invisible. The opacity goes to
// the fade animation instead: 0.55 behind the clear screen, 0.6 behind the fail screen.
engine::GameObject& MakeDim(engine::Scene& scene, engine::Transform& parent, Color color, float alpha) {
  engine::GameObject& dim = MakeStretchedRect(scene, "Dim", parent).gameObject();
  AddImage(dim, nullptr, color);
  AddFadeAnim(dim, alpha);
  return dim;
}

// Both refs point at the one button that opens the settings, because MainCanvas stores its object
// and its Button component separately.
struct SettingOnButton {
  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::Button> button;
};

// Coin and text are children of the shaded box, so moving the box moves all three. The manager is
// given only the text, as moneyText_always; "0" is just its starting value.
void BuildMoney(engine::Scene& scene, engine::Transform& root, marudo::UIManager& ui) {
  engine::RectTransform& box =
      MakeRect(scene, "MoneyDisplay", root, {.anchor = kTopRight, .position = {-40, -60}, .size = {400, 120}});
  AddImage(box.gameObject(), RoundedRectSprite(), kPanelShade);
  AddImage(MakeRect(scene, "Coin", box, {.anchor = kLeft, .position = {16, 0}, .size = {92, 92}}).gameObject(),
           CoinIcon(), kGold);
  engine::RectTransform& textRect =
      MakeRect(scene, "MoneyText", box, {.anchor = kRight, .position = {-32, 0}, .size = {260, 110}});
  engine::Text& money = AddText(textRect.gameObject(), "0", 68, Color::white, engine::TextAnchor::MiddleRight);
  ui.moneyText_always = engine::Ref<engine::Text>(money);
}

// Nests three rects: the ProgressBarSet, the gauge with its track image, and the fill. The
// references are wired from the inside out, fill and track into the gauge, the gauge into the set
// and the set into `ui`, so the manager can reach every part through progressBarSet.
void BuildProgressGauge(engine::Scene& scene, engine::Transform& root, marudo::UIManager& ui) {
  engine::RectTransform& set =
      MakeRect(scene, "ProgressBarSet", root, {.anchor = kTop, .position = {0, -250}, .size = {760, 60}});
  auto& progress = set.gameObject().AddComponent<marudo::ProgressBarSet>();
  AddPopAnim(set.gameObject());
  engine::RectTransform& gaugeRect = MakeStretchedRect(scene, "Gauge", set);
  engine::Image& track = AddImage(gaugeRect.gameObject(), RoundedRectSprite(), Color(1, 1, 1, 0.35f));
  auto& gauge = gaugeRect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  gauge.playOnAwake = true;
  engine::RectTransform& fillRect = MakeStretchedRect(scene, "Fill", gaugeRect);
  // Insets the fill by 8 units on each side: in the 760 by 60 set it measures 744 by 44, and the
  // track stays visible as a rim around it.
  fillRect.SetOffsetMin({8, 8});
  fillRect.SetOffsetMax({-8, -8});
  engine::Image& fill = AddImage(fillRect.gameObject(), RoundedRectSprite(), kGreen);
  // A Filled image draws only the share of its sprite given by the fill amount, here from the left
  // edge. The gauge therefore moves by changing that amount, 0 being empty and 0.5 half, and the
  // rect keeps its size.
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
  fill.SetFillAmount(0.0f);
  gauge.background = engine::Ref<engine::Image>(track);
  gauge.fillRect = engine::Ref<engine::Image>(fill);
  progress.gaugeBar = engine::Ref<marudo::SimpleGaugeBar>(gauge);
  ui.progressBarSet = engine::Ref<marudo::ProgressBarSet>(progress);
}

// One offer per booster of the offer table, each with the stage it belongs to.
std::vector<marudo::BoosterRVPlan> BoosterPlans() {
  // The length is part of the type, so change it together with the rows. A longer list does not
  // compile, while a shorter one leaves value-initialised pairs at the end that the loop below
  // would still turn into plans.
  const std::array<std::pair<RVTypeName, StageName>, 8> offers = {{
      {RVTypeName::BoosterRv_MugungwhaSpeed, StageName::Mugungwha},
      {RVTypeName::BoosterRv_HotNeedle, StageName::Dalgona},
      {RVTypeName::BoosterRv_SeeTheMarbles, StageName::OddOrEven},
      {RVTypeName::BoosterRv_GlassBridgeHint, StageName::GlassBridge},
      {RVTypeName::BoosterRv_TugPullingPower, StageName::TugOfWar},
      {RVTypeName::BoosterRv_SquidBattlePower, StageName::SquidBattle},
      {RVTypeName::BoosterRv_KillAndRunHint, StageName::KillAndRun},
      {RVTypeName::BoosterRv_SecretWalking, StageName::SecretWalking},
  }};
  std::vector<marudo::BoosterRVPlan> plans;
  for (const auto& [type, stage] : offers) {
    marudo::BoosterRVPlan plan;
    plan.boosterTypeName = type;
    plan.relatedStageName = stage;
    plan.representSpr = BoosterSprite(type);
    plans.push_back(std::move(plan));
  }
  return plans;
}

// The panel itself is the button: the background image, Panel_BoosterRV and the Button share one
// object, so a press on the picture's surroundings counts as well. The panel goes to the manager
// with its offers, and the button goes back to BuildMainCanvas, which exposes it as boosterButton.
engine::Ref<engine::Button> BuildBooster(engine::Scene& scene, engine::Transform& root, marudo::UIManager& ui) {
  engine::RectTransform& rect =
      MakeRect(scene, "Panel_BoosterRV", root, {.anchor = kBottom, .position = {0, 330}, .size = {600, 190}});
  engine::GameObject& object = rect.gameObject();
  engine::Image& background = AddImage(object, RoundedRectSprite(), kGreen);
  // The Button on this object receives touches through its graphic, so the background has to
  // accept raycasts.
  background.raycastTarget = true;
  auto& panel = object.AddComponent<marudo::Panel_BoosterRV>();
  auto& button = object.AddComponent<engine::Button>();
  button.onClick.Add([panel = engine::Ref<marudo::Panel_BoosterRV>(panel)] {
    if (panel) panel->OnClickedRVBtn();
  });
  AddPopAnim(object);
  engine::RectTransform& picture =
      MakeRect(scene, "RepresentImg", rect, {.anchor = kLeft, .position = {24, 0}, .size = {150, 150}});
  // No offer is chosen while the canvas is being built, so the picture starts as the one for
  // RVTypeName::None. The pictures of the real offers travel in boosterRVPlans.
  engine::Image& representImg = AddImage(picture.gameObject(), BoosterSprite(RVTypeName::None), Color::white);
  MakeLocalizedLabel(scene, "Caption", rect, {.position = {80, 28}, .size = {380, 90}}, "BOOST", 76);
  engine::RectTransform& tag = MakeRect(scene, "VideoTag", rect, {.position = {80, -48}, .size = {300, 64}});
  AddImage(MakeRect(scene, "Icon", tag, {.anchor = kLeft, .position = {30, 0}, .size = {64, 64}}).gameObject(),
           VideoIcon(), Color::white);
  AddLocalizedText(MakeRect(scene, "Free", tag, {.anchor = kRight, .position = {-20, 0}, .size = {160, 64}}).gameObject(),
                   "FREE", 52, Color::white);
  panel.representImg = engine::Ref<engine::Image>(representImg);
  panel.background = engine::Ref<engine::Image>(background);
  panel.boosterRVPlans = BoosterPlans();
  ui.panel_boosterRV = engine::Ref<marudo::Panel_BoosterRV>(panel);
  return engine::Ref<engine::Button>(button);
}

// The translation key of each hint.
std::string HintKey(marudo::TutorialTypeName type) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a hint type is added. A value without a case gets an empty key.
  switch (type) {
    case marudo::TutorialTypeName::LeftHand:
      return "HINT_TAP_LEFT";
    case marudo::TutorialTypeName::RightHand:
      return "HINT_TAP_RIGHT";
    case marudo::TutorialTypeName::TapFastToPull:
      return "HINT_TAP_FAST_TO_PULL";
    case marudo::TutorialTypeName::PressToRun_ReleaseToStop:
      return "HINT_HOLD_TO_RUN";
    case marudo::TutorialTypeName::PressToFind_KillAndRun:
      return "HINT_HOLD_AND_DRAG";
    case marudo::TutorialTypeName::HoldToWalk:
      return "HINT_HOLD_TO_WALK";
  }
  return {};
}

// Loops over the enumerators of TutorialTypeName rather than a list of its own. A new type
// therefore gets its hint object and its plan here without further work, but it needs a case in
// HintKey for its text, and it lands in the centre unless it is given an x below.
void BuildHints(engine::Scene& scene, engine::Transform& root, marudo::TutorialManager& tutorials) {
  engine::RectTransform& hints = MakeStretchedRect(scene, "TutorialHints", root);
  for (const marudo::TutorialTypeName type : marudo::EnumValues<marudo::TutorialTypeName>()) {
    const float x = type == marudo::TutorialTypeName::LeftHand    ? -330.0f
                    : type == marudo::TutorialTypeName::RightHand ? 330.0f
                                                                  : 0.0f;
    engine::RectTransform& hint = MakeRect(scene, "Hint : " + HintKey(type), hints,
                                           {.anchor = kBottom, .position = {x, 760}, .size = {260, 260}});
    AddImage(hint.gameObject(), HandIcon(), Color::white);
    // The side hints need the narrower label. At x = -330 and 330, labels 520 wide cover -590 to
    // -70 and 70 to 590 and stay apart, whereas labels 1100 wide would overlap across the middle.
    // Comparing x with 0.0f exactly is fine, since x is one of three literals.
    const float labelWidth = x == 0.0f ? 1100.0f : 520.0f;
    MakeLocalizedLabel(scene, "Label", hint, {.anchor = kBottom, .position = {0, -130}, .size = {labelWidth, 110}},
                       HintKey(type), 64, Color::white, {.wrap = true});
    marudo::SimpleAnim& anim = AddPopAnim(hint.gameObject());
    tutorials.tutorialPlans.push_back({.tutorialTypeName = type, .tutorialImg = engine::Ref<marudo::SimpleAnim>(anim)});
  }
}

// The screen holds no button: the hand and the label are only pictures and text on a panel that
// lets touches through. Each has its own pop animation, which the SimpleAnimParent from MakeScreen
// plays together with the other.
engine::GameObject& BuildTapToStart(engine::Scene& scene, engine::Transform& screens) {
  engine::GameObject& panel = MakeScreen(scene, "Panel : TapToStart", screens);
  engine::RectTransform& hand =
      MakeRect(scene, "TapHand", panel.transform(), {.anchor = kBottom, .position = {0, 1180}, .size = {220, 220}});
  AddImage(hand.gameObject(), HandIcon(), Color::white);
  AddPopAnim(hand.gameObject());
  engine::Text& label = MakeLocalizedLabel(scene, "TapToStartLabel", panel.transform(),
                                           {.anchor = kBottom, .position = {0, 1020}, .size = {1100, 140}},
                                           "TAP_TO_START", 100);
  AddPopAnim(label.gameObject());
  return panel;
}

// Carries raw pointers to objects the scene holds, just long enough for BuildMainCanvas to turn
// them into Refs.
struct ClearScreen {
  engine::GameObject* panel = nullptr;
  engine::Button* next = nullptr;
};

ClearScreen BuildLevelClear(engine::Scene& scene, engine::Transform& screens, marudo::UIManager& ui) {
  engine::GameObject& panel = MakeScreen(scene, "Panel : LevelClear", screens);
  engine::Transform& root = panel.transform();
  // The dim is created before the screen's other children so that the title, the reward and the
  // button are drawn over it. BuildFail keeps the same order.
  MakeDim(scene, root, Color(0.0f, 0.0f, 0.0f, 0.0f), 0.55f);
  AddPopAnim(
      MakeLocalizedLabel(scene, "ClearTitle", root, {.position = {0, 620}, .size = {1100, 200}}, "STAGE_CLEAR", 130, kGold)
          .gameObject());
  engine::RectTransform& reward = MakeRect(scene, "Reward", root, {.position = {0, 170}, .size = {560, 200}});
  AddImage(reward.gameObject(), RoundedRectSprite(), kPanelShade);
  AddPopAnim(reward.gameObject());
  AddImage(MakeRect(scene, "Coin", reward, {.anchor = kLeft, .position = {40, 0}, .size = {130, 130}}).gameObject(),
           CoinIcon(), kGold);
  engine::RectTransform& amount =
      MakeRect(scene, "RewardText", reward, {.anchor = kRight, .position = {-50, 0}, .size = {330, 160}});
  // The amount is taken from UIManager::kClearReward, so changing that constant changes the
  // starting text too. The manager also gets the text as moneyText_clear.
  engine::Text& rewardText = AddText(amount.gameObject(), std::to_string(marudo::UIManager::kClearReward), 110,
                                     Color::white, engine::TextAnchor::MiddleRight);
  ui.moneyText_clear = engine::Ref<engine::Text>(rewardText);
  // The capture puts a Ref named `ui` in place of the reference parameter. The callback lives as
  // long as the button, and a Ref can be tested for a manager that no longer exists, which a plain
  // reference cannot.
  engine::Button& next =
      MakeButton(scene, "NextBtn", root, {.position = {0, -360}, .size = {620, 190}},
                 {.color = kGreen, .captionKey = "NEXT", .fontSize = 92}, [ui = engine::Ref<marudo::UIManager>(ui)] {
                   if (ui) ui->OnClickedBtn_NextStage();
                 });
  return {&panel, &next};
}

// Handed over like ClearScreen, with the two ways out of a failure: `skip` leads to
// OnClickedBtn_Skip and `noThanks` to OnClickedBtn_Retry.
struct FailScreen {
  engine::GameObject* panel = nullptr;
  engine::Button* skip = nullptr;
  engine::Button* noThanks = nullptr;
};

// Only lays the screen out; nothing here runs the countdown. The ring gauge, the digits and the
// no-thanks button are given to the manager as failGaugeBar, countdownText and noThanksBtn, so
// those three have to stay wired when the layout changes.
FailScreen BuildFail(engine::Scene& scene, engine::Transform& screens, marudo::UIManager& ui) {
  engine::GameObject& panel = MakeScreen(scene, "Panel : Fail", screens);
  engine::Transform& root = panel.transform();
  MakeDim(scene, root, Color(0.15f, 0.0f, 0.02f, 0.0f), 0.6f);
  AddPopAnim(MakeLocalizedLabel(scene, "FailTitle", root, {.position = {0, 760}, .size = {1100, 200}}, "FAILED", 130,
                                Color(1.0f, 0.35f, 0.35f))
                 .gameObject());

  engine::RectTransform& gaugeRect = MakeRect(scene, "FailGauge", root, {.position = {0, 260}, .size = {420, 420}});
  auto& gauge = gaugeRect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  gauge.playOnAwake = true;
  AddPopAnim(gaugeRect.gameObject());
  engine::Image& track =
      AddImage(MakeStretchedRect(scene, "Track", gaugeRect).gameObject(), RingSprite(), Color(1, 1, 1, 0.3f));
  // Fill and track use the same ring sprite in rects of the same size, so the gold lies exactly
  // over the faint ring. It fills counter-clockwise from the top: an amount of 0.25 covers the
  // quarter from top to left, and at 0.75 the open quarter is the one from top to right.
  engine::Image& fill = AddImage(MakeStretchedRect(scene, "Fill", gaugeRect).gameObject(), RingSprite(), kGold);
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Radial360;
  fill.fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  fill.fillClockwise = false;
  gauge.background = engine::Ref<engine::Image>(track);
  gauge.fillRect = engine::Ref<engine::Image>(fill);
  // The cast keeps the starting text a whole number: std::to_string on a floating-point 5 would
  // give "5.000000".
  engine::Text& digits = MakeLabel(scene, "CountdownText", gaugeRect, {.size = {300, 260}},
                                   std::to_string(static_cast<int>(marudo::UIManager::kSkipCountdownSeconds)), 200);
  ui.failGaugeBar = engine::Ref<marudo::SimpleGaugeBar>(gauge);
  ui.countdownText = engine::Ref<engine::Text>(digits);

  const engine::Ref<marudo::UIManager> uiRef(ui);
  engine::Button& skip =
      MakeButton(scene, "SkipBtn", root, {.position = {0, -260}, .size = {640, 190}},
                 {.color = kOrange, .captionKey = "SKIP", .fontSize = 92, .icon = VideoIcon()}, [uiRef] {
                   if (uiRef) uiRef->OnClickedBtn_Skip();
                 });
  // The label is the button's only text: the countdown fades it in once the button works.
  engine::Button& noThanks =
      MakeButton(scene, "NoThanksBtn", root, {.position = {0, -520}, .size = {520, 130}},
                 {.color = Color(1, 1, 1, 0.0f),
                  .captionKey = "NO_THANKS",
                  .captionLook = {.caseFormat = Velmora::Utility::TextCaseFormat::Raw},
                  .fontSize = 64}, [uiRef] {
                   if (uiRef) uiRef->OnClickedBtn_Retry();
                 });
  ui.noThanksBtn = engine::Ref<engine::Button>(noThanks);
  return {&panel, &skip, &noThanks};
}

// Result of BuildSettings. Each entry of `toggles` pairs a picture with the index of its plan in
// settingPlans, 0 for sound and 1 for vibration; the list ends up in the callback of the button
// that opens the panel.
struct SettingScreen {
  engine::Button* background = nullptr;
  engine::Button* close = nullptr;
  engine::Button* privacy = nullptr;
  // The toggle pictures, refreshed from the preferences whenever the panel opens.
  std::vector<std::pair<engine::Ref<engine::Image>, std::size_t>> toggles;
};

// Sound and vibration differ only in their type. The sprites and starting flags are shared, so a
// change here affects both rows.
marudo::SettingPlan TogglePlan(marudo::SettingTypeName type) {
  marudo::SettingPlan plan;
  plan.settingTypeName = type;
  plan.isToggleBtn = true;
  plan.useRecentActivatedStatus = true;
  plan.initialOn = true;
  plan.toggleOnSpr = ToggleOnSprite();
  plan.toggleOffSpr = ToggleOffSprite();
  return plan;
}

// Sprite and tint both follow RecentIsActivated(), so they cannot disagree: green for on, grey for
// off. It runs after a press on a toggle and again each time the opening button is pressed.
void ShowToggle(engine::Image& image, const marudo::SettingPlan& plan) {
  image.sprite = plan.RecentIsActivated() ? plan.toggleOnSpr : plan.toggleOffSpr;
  image.color = plan.RecentIsActivated() ? kGreen : Color(0.6f, 0.6f, 0.65f);
}

// "Language" and a button naming the active language; a press moves to the next one.
void BuildLanguageRow(engine::Scene& scene, engine::Transform& window) {
  MakeLocalizedLabel(scene, "LanguageLabel", window, {.position = {-220, -140}, .size = {380, 120}}, "LANGUAGE", 64,
                     kInk);
  // The callback is left empty because LanguageChoice can only be added once the button's object
  // exists. The real handler is attached at the end of this function.
  engine::Button& button = MakeButton(scene, "LanguageBtn", window, {.position = {200, -140}, .size = {420, 130}},
                                      {.color = kBlue}, {});
  auto& choice = button.gameObject().AddComponent<LanguageChoice>();
  // The caption is blank until LanguageChoice shows a language in it, which its Start does when
  // one is active.
  Velmora::UI::Label& caption = MakeLabel(scene, "Caption", button.transform(), {.size = {380, 120}}, "", 60, Color::white);
  // The active language's own name: the language decides the font, as for its translations.
  caption.labelController.SetUseLanguageFontForNonLocalized(true);
  choice.label = engine::Ref<Velmora::UI::Label>(caption);
  button.onClick.Add([choice = engine::Ref<LanguageChoice>(choice)] {
    if (choice) choice->Next();
  });
}

SettingScreen BuildSettings(engine::Scene& scene, engine::Transform& root, marudo::SettingManager& settings) {
  SettingScreen screen;
  engine::GameObject& panel = MakeScreen(scene, "SettingPanel", root);
  const engine::Ref<marudo::SettingManager> manager(settings);

  // A full-screen button behind the window, so a press beside the window closes the panel. It has
  // to be created before the window, or it would be drawn over it. Its image starts at alpha 0 and
  // the fade is given 0.6.
  engine::GameObject& background = MakeStretchedRect(scene, "Background", panel.transform()).gameObject();
  engine::Image& backgroundImg = AddImage(background, nullptr, Color(0, 0, 0, 0));
  auto& backgroundButton = background.AddComponent<engine::Button>();
  backgroundButton.onClick.Add([manager] {
    if (manager) manager->OnClickedBtn_SettingOn(false);
  });
  AddFadeAnim(background, 0.6f);

  engine::RectTransform& window = MakeRect(scene, "Window", panel.transform(), {.size = {960, 1240}});
  AddImage(window.gameObject(), RoundedRectSprite(), Color::white);
  AddPopAnim(window.gameObject());
  MakeLocalizedLabel(scene, "Title", window, {.position = {0, 490}, .size = {640, 150}}, "SETTINGS", 96, kInk);

  // The order is tied to `rows` below: row i switches settingPlans[i], so Sound must stay at 0 and
  // Vibration at 1. The privacy plan is appended after them, where it does not shift those
  // indexes. The assignment also replaces any plans the manager already had.
  settings.settingPlans = {TogglePlan(marudo::SettingTypeName::Sound), TogglePlan(marudo::SettingTypeName::Vibration)};
  marudo::SettingPlan privacy;
  privacy.settingTypeName = marudo::SettingTypeName::GDPR;
  settings.settingPlans.push_back(privacy);

  const std::array<std::pair<const char*, std::shared_ptr<engine::Sprite>>, 2> rows = {
      {{"Sound", SoundIcon()}, {"Vibration", VibrationIcon()}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows step down by 210: i = 0 gives y = 280 and i = 1 gives y = 70. The language row, placed
    // at -140, continues the same step, so a third toggle row would land on top of it.
    const float y = 280.0f - 210.0f * static_cast<float>(i);
    engine::RectTransform& icon =
        MakeRect(scene, std::string(rows[i].first) + "Icon", window, {.position = {-220, y}, .size = {150, 150}});
    AddImage(icon.gameObject(), rows[i].second, kInk);
    engine::Button& toggle = MakeButton(scene, std::string(rows[i].first) + "Toggle", window,
                                        {.position = {160, y}, .size = {256, 128}}, {.color = kGreen}, {});
    auto* image = toggle.GetComponent<engine::Image>();
    // The button's own image becomes the toggle picture. Simple draws the sprite whole instead of
    // in slices, and the on sprite is only a first picture, which ShowToggle replaces with the
    // real state.
    image->type = engine::Image::Type::Simple;
    image->sprite = ToggleOnSprite();
    const engine::Ref<engine::Image> imageRef(*image);
    // Captures an index instead of a pointer to the plan, because settingPlans is a vector whose
    // elements move when it grows. The index is therefore checked against the size at the time of
    // the press.
    toggle.onClick.Add([manager, imageRef, i] {
      if (!manager || i >= manager->settingPlans.size()) return;
      manager->ToggleSetting(manager->settingPlans[i].settingTypeName);
      // Has to follow ToggleSetting, since ShowToggle reads the state after the switch. The
      // conditions are tested again because that call runs the manager's code, which may have
      // changed the list or destroyed objects.
      if (manager && imageRef && i < manager->settingPlans.size()) ShowToggle(*imageRef.get(), manager->settingPlans[i]);
    });
    screen.toggles.emplace_back(imageRef, i);
  }

  BuildLanguageRow(scene, window);

  screen.privacy = &MakeButton(scene, "PrivacyBtn", window, {.position = {0, -390}, .size = {660, 160}},
                               {.color = kBlue, .captionKey = "PRIVACY", .fontSize = 72, .icon = ShieldIcon()}, [manager] {
                                 if (manager) manager->OnClickedBtn_GDPR(true);
                               });
  screen.close =
      &MakeButton(scene, "CloseBtn", window, {.anchor = kTopRight, .position = {-30, -30}, .size = {120, 120}},
                  {.color = Color(0.9f, 0.9f, 0.92f), .icon = CrossIcon(), .iconColor = kInk}, [manager] {
                    if (manager) manager->OnClickedBtn_SettingOn(false);
                  });

  // Finds the SimpleAnimParent that MakeScreen added, through which the manager can animate the
  // whole panel.
  settings.settingPanel = engine::Ref<marudo::SimpleAnimParent>(panel.GetComponent<marudo::SimpleAnimParent>());
  settings.backgroundImg = engine::Ref<engine::Image>(backgroundImg);
  screen.background = &backgroundButton;
  return screen;
}

// Needs the toggle list from BuildSettings and takes it by value, so the callback owns its copy
// for as long as the button exists. The same button object is given to the manager as settingOnBtn
// and returned for MainCanvas.
SettingOnButton BuildSettingButton(engine::Scene& scene, engine::Transform& root, marudo::SettingManager& settings,
                                   std::vector<std::pair<engine::Ref<engine::Image>, std::size_t>> toggles) {
  const engine::Ref<marudo::SettingManager> manager(settings);
  engine::Button& button =
      MakeButton(scene, "SettingOnBtn", root, {.anchor = kTopLeft, .position = {40, -55}, .size = {130, 130}},
                 {.color = kPanelShade, .icon = GearIcon()}, [manager, toggles = std::move(toggles)] {
                   if (!manager) return;
                   // The pictures are refreshed before the panel is opened, so a setting changed
                   // elsewhere since the last visit does not appear with its old state.
                   for (const auto& [image, index] : toggles) {
                     if (image && index < manager->settingPlans.size()) {
                       ShowToggle(*image.get(), manager->settingPlans[index]);
                     }
                   }
                   manager->OnClickedBtn_SettingOn(true);
                 });
  settings.settingOnBtn = engine::Ref<engine::GameObject>(button.gameObject());
  return {engine::Ref<engine::GameObject>(button.gameObject()), engine::Ref<engine::Button>(button)};
}

// Creates no compliment yet, only what the manager needs to make one: a parent to put it under, a
// template with an image that has no sprite, and a plan for each name with the sprite to show.
// Adding a compliment means extending the list of names below.
void BuildCompliments(engine::Scene& scene, engine::Transform& root, marudo::ComplimentManager& compliments) {
  compliments.complimentParent = engine::Ref<engine::Transform>(MakeStretchedRect(scene, "Compliments", root));
  compliments.complimentTemplate = engine::Prefab::WithRoot<engine::RectTransform>(
      "Compliment", [](engine::GameObject& object) { AddImage(object, nullptr, Color::white); });
  for (auto name :
       {marudo::ComplimentName::Perfect, marudo::ComplimentName::Excellent, marudo::ComplimentName::Awesome}) {
    compliments.complimentPlans.push_back({.complimentName = name, .sprite = ComplimentSprite(name)});
  }
  compliments.randomDegree = {-15.0f, 15.0f};
}

// One template serves picture and text pop-ups alike: it holds an image without a sprite and an
// empty text, both reachable through the PopUp component on its root. The sprites come separately,
// one plan for each image type.
void SetUpPopUps(marudo::SimplePopUpManager& popUps) {
  popUps.popUpTemplate = engine::Prefab::WithRoot<engine::RectTransform>("PopUp", [](engine::GameObject& object) {
    engine::Scene& scene = object.scene();
    // The cast relies on WithRoot<engine::RectTransform> giving the template's root that kind of
    // transform. With a plain Transform as root it would be undefined behaviour.
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetSizeDelta({600, 160});
    auto& popUp = object.AddComponent<marudo::PopUp>();
    engine::Image& image =
        AddImage(MakeRect(scene, "Img", rect, {.size = {160, 160}}).gameObject(), nullptr, Color::white);
    engine::Text& text = AddText(MakeRect(scene, "Txt", rect, {.size = {600, 160}}).gameObject(), "", 80, Color::white);
    popUp.Img = engine::Ref<engine::Image>(image);
    popUp.txt = engine::Ref<engine::Text>(text);
  });
  for (auto type :
       {marudo::PopUpImgTypeName::GreatImg, marudo::PopUpImgTypeName::AwesomeImg, marudo::PopUpImgTypeName::CoolImg}) {
    popUps.popUpImgPlans.push_back({.popUpImgTypeName = type, .spr = PopUpSprite(type)});
  }
}

void BuildBannerStrip(engine::Scene& scene, engine::Transform& root, marudo::UIManager& ui) {
  engine::RectTransform& strip = MakeRect(scene, "AdmobPanel", root, {.anchor = kBottom, .size = {0, 200}});
  // Ties the strip to both bottom corners. Between spread anchors the size delta is added to the
  // parent's width, so {0, 200} means the full width and a height of 200. Size and position are
  // set after the anchors because their meaning depends on them.
  strip.SetAnchorMin({0.0f, 0.0f});
  strip.SetAnchorMax({1.0f, 0.0f});
  strip.SetSizeDelta({0.0f, 200.0f});
  strip.SetAnchoredPosition({0.0f, 0.0f});
  engine::Image& image = AddImage(strip.gameObject(), nullptr, Color(0.08f, 0.08f, 0.1f, 1.0f));
  // The banner sits over this strip; a touch there belongs to the banner, never to the game.
  image.raycastTarget = true;
  MakeLocalizedLabel(scene, "Label", strip, {.size = {600, 80}}, "ADVERTISEMENT", 40, Color(1, 1, 1, 0.35f));
  ui.admobPanel = engine::Ref<engine::Image>(image);
}

void BuildBlackPanel(engine::Scene& scene, engine::Transform& root, marudo::UIManager& ui) {
  engine::Image& black =
      AddImage(MakeStretchedRect(scene, "BlackPanel", root).gameObject(), nullptr, Color(0, 0, 0, 1));
  // The first scene fades to black from here, so the game opens on black; the fade decides
  // when it catches touches.
  black.raycastTarget = true;
  ui.blackPanel = engine::Ref<engine::Image>(black);
}

}  // namespace

// The managers must already exist, because this call writes references into them and the button
// callbacks keep Refs to them.
MainCanvas BuildMainCanvas(engine::Scene& scene, const CanvasManagers& managers) {
  MainCanvas built;
  engine::GameObject& canvasObject = scene.CreateObject<engine::RectTransform>("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
  // The canvas scales from the reference resolution, so sizes and positions in these functions are
  // reference units, not pixels. On a screen twice the reference in both directions, the 130-wide
  // settings button covers 260 pixels.
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  engine::Transform& root = canvasObject.transform();
  managers.ui.mainCanvas = engine::Ref<engine::Canvas>(canvas);
  built.canvas = engine::Ref<engine::Canvas>(canvas);

  engine::RectTransform& hud = MakeStretchedRect(scene, "HUD", root);
  BuildMoney(scene, hud, managers.ui);
  BuildProgressGauge(scene, hud, managers.ui);
  built.boosterButton = BuildBooster(scene, hud, managers.ui);
  BuildHints(scene, hud, managers.tutorials);

  // Stays empty here; stage builders put their tutorial panels under it. Creating it between the
  // HUD and the screens gives the drawing order that StageContentContext::stagePanelParent()
  // describes.
  built.stagePanels = engine::Ref<engine::Transform>(MakeStretchedRect(scene, "StagePanels", root));

  engine::RectTransform& screens = MakeStretchedRect(scene, "Screens", root);
  built.tapToStartPanel = engine::Ref<engine::GameObject>(BuildTapToStart(scene, screens));
  const ClearScreen clear = BuildLevelClear(scene, screens, managers.ui);
  built.levelClearPanel = engine::Ref<engine::GameObject>(clear.panel);
  built.nextButton = engine::Ref<engine::Button>(clear.next);
  const FailScreen fail = BuildFail(scene, screens, managers.ui);
  built.failPanel = engine::Ref<engine::GameObject>(fail.panel);
  built.skipButton = engine::Ref<engine::Button>(fail.skip);
  built.noThanksButton = engine::Ref<engine::Button>(fail.noThanks);

  // Has to run before BuildSettingButton, which takes the toggle list. That list is moved out
  // below, so settings.toggles must not be read afterwards.
  SettingScreen settings = BuildSettings(scene, root, managers.settings);
  built.settingBackgroundButton = engine::Ref<engine::Button>(settings.background);
  built.settingCloseButton = engine::Ref<engine::Button>(settings.close);
  built.privacyButton = engine::Ref<engine::Button>(settings.privacy);
  // In the HUD, so that the open panel (drawn later) covers it.
  const SettingOnButton settingOn = BuildSettingButton(scene, hud, managers.settings, std::move(settings.toggles));
  built.settingOnButtonObject = settingOn.object;
  built.settingOnButton = settingOn.button;

  BuildCompliments(scene, root, managers.compliments);
  SetUpPopUps(managers.popUps);
  BuildBannerStrip(scene, root, managers.ui);
  // Created last so that the black covers everything else under the canvas, the banner strip
  // included. Anything added under the root after it would stay visible during a fade.
  BuildBlackPanel(scene, root, managers.ui);

  return built;
}

}  // namespace content::ui
