/*
 * Builds the game's screens for tests entirely in code on top of the loaded fixture scene. Load
 * finds the app and core controllers, BuildUi assembles the screens, HUD, progress bar and prefabs
 * under one inactive root, and only then is the root switched on, so components come alive with
 * their references set. A derived fixture adds its own parts through AddScreens, which runs just
 * before that switch. Tests then drive the screens through the stored pointers and read the
 * outcome with Shown and Settled.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/ui/UICoins.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIHud.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIRootController.h"
#include "game/ui/UISection.h"
#include "game/ui/UIVictory.h"
#include "tests/game/AppTestWorld.h"
#include "tests/game/GameTestWorld.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMenusController.h"
#include "toolkit/ui/UIMoveToTarget.h"

namespace gametest {

/// The fixture game with the screens built in code under one canvas, in the order a scene
/// file gives them: the root controller before the menus controller. Counters count over
/// one frame.
class ScreensWorld : public AppWorld {
 protected:
  using Counter = Varn::LumoToolkit::UI::UIIncrementableCounter;

  // Must run before a test touches the pointers below, which are null until then. The controllers
  // are looked up before BuildUi because it hands `app` to the root controller, and AddScreens
  // overrides may use `core`. The closing frame gives the new screens one update before the test
  // begins.
  void Load() {
    db.LoadScene("scenes/App.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    app = runtime.GetScene().FindFirst<AppController>();
    core = runtime.GetScene().FindFirst<CoreController>();
    BuildUi();
    runtime.Frame();
  }

  // References are wired through FieldOf with the field's name as text, so renaming such a field
  // in a screen class also means changing the string here; the compiler will not point it out.
  void BuildUi() {
    std::vector<engine::Problem> problems;
    // Declares both flags but no transitions, so a marker's animator stays in Idle whatever is
    // set, and tests can read Current and Complete straight from its parameters.
    markerAnimation = engine::AnimatorController::FromText(
        R"({"parameters": [{"name": "Current", "kind": "bool"},
                           {"name": "Complete", "kind": "bool"}],
            "layers": [{"name": "Base", "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": "Idle"}]}],
            "clips": [{"name": "Idle", "length": 1}]})",
        problems, "Marker.animator.json");
    EXPECT_TRUE(problems.empty());

    // Created inactive and switched on at the end of BuildUi; activating it earlier would let
    // components start with references still unset.
    ui = engine::SceneObject::Create("UI", nullptr, false);
    ui->Add<engine::ui::Canvas>();
    root = ui->Add<UIRootController>();
    ui->Add<Varn::LumoToolkit::UI::UIMenusController>();
    FieldOf<engine::Ref<AppController>>(*root, "appController") = app;

    mainMenu = Screen<UIMainMenu>("MainMenu");
    FieldOf<engine::Ref<Counter>>(*mainMenu, "level") = AddCounter("Level", mainMenu);
    FieldOf<engine::Ref<Counter>>(*mainMenu, "bestScore") = AddCounter("Best", mainMenu);

    coreGame = Screen<UICoreGame>("CoreGame");
    FieldOf<engine::Ref<Counter>>(*coreGame, "level") = AddCounter("Level", coreGame);
    FieldOf<engine::Ref<Counter>>(*coreGame, "score") = AddCounter("Score", coreGame);
    auto* barObject = engine::SceneObject::Create("Progress", &coreGame->Owner());
    bar = barObject->Add<UILevelSectionsProgression>();
    FieldOf<engine::Ref<UISection>>(*bar, "startSection") = AddMarker(barObject, "Start");
    // Stays inactive after `ui` is switched on, which keeps the marker and coin templates beneath
    // it from running or showing as live objects.
    auto* prefabs = engine::SceneObject::Create("Prefabs", ui, false);
    FieldOf<engine::Ref<UISection>>(*bar, "sectionPrefab") = AddMarker(prefabs, "Marker");
    // Separate from the Start marker, so its child count covers the row of section markers alone.
    sectionsCont = engine::SceneObject::Create("Sections", barObject);
    FieldOf<engine::Ref<engine::Transform>>(*bar, "sectionsCont") = &sectionsCont->GetTransform();
    FieldOf<engine::Ref<UILevelSectionsProgression>>(*coreGame, "sectionsProgression") = bar;

    gameOver = Screen<UIGameOver>("GameOver");
    FieldOf<engine::Ref<Counter>>(*gameOver, "scoreCounter") = AddCounter("Score", gameOver);
    FieldOf<engine::Ref<Counter>>(*gameOver, "levelCounter") = AddCounter("Level", gameOver);

    victory = Screen<UIVictory>("Victory");
    FieldOf<engine::Ref<Counter>>(*victory, "scoreCounter") = AddCounter("Score", victory);
    FieldOf<engine::Ref<Counter>>(*victory, "levelCounter") = AddCounter("Level", victory);
    best = engine::SceneObject::Create("Best", &victory->Owner());
    FieldOf<engine::Ref<engine::SceneObject>>(*victory, "best") = best;

    auto* hudObject = engine::SceneObject::Create("Hud", ui);
    hud = hudObject->Add<UIHud>();
    coins = hudObject->Add<UICoins>();
    FieldOf<engine::Ref<UICoins>>(*hud, "uiCoins") = coins;
    coinsCounter = AddCounter("Coins", coins);
    FieldOf<engine::Ref<Counter>>(*coins, "coinsCounter") = coinsCounter;
    auto* target = engine::SceneObject::Create("CoinTarget", hudObject)->Add<engine::ui::Rect>();
    FieldOf<engine::Ref<engine::ui::Rect>>(*coins, "currencyTargetPos") = target;
    flying = engine::SceneObject::Create("Flying", hudObject);
    FieldOf<engine::Ref<engine::Transform>>(*coins, "poppingCont") = &flying->GetTransform();
    auto* coinObject = engine::SceneObject::Create("Coin", prefabs);
    coinObject->Add<engine::ui::Rect>();
    auto* coin = coinObject->Add<Varn::LumoToolkit::UI::UIMoveToTarget>();
    coin->animDuration = 1.0f;
    // A landed coin removes itself, so tests can take an empty `flying` container to mean that
    // every coin has arrived.
    coin->destroyOnEnd = true;
    coin->xCurve = engine::Curve::Linear(0, 0, 1, 1);
    coin->yCurve = engine::Curve::Linear(0, 0, 1, 1);
    FieldOf<engine::Ref<Varn::LumoToolkit::UI::UIMoveToTarget>>(*coins, "poppingCurrencyPrefab") =
        coin;

    root->mainMenu = mainMenu;
    root->coreGame = coreGame;
    root->gameOver = gameOver;
    root->victory = victory;
    root->hud = hud;
    // Called once the standard screens exist, so an override can attach children to them, such as
    // a hint under the in-game screen.
    AddScreens();
    ui->SetActive(true);
  }

  /// More screens and parts under `ui`, added before it comes alive (and registers them).
  virtual void AddScreens() {}

  // The name matters: Shown reports it and tests find the screen by it under `ui`.
  template <class S>
  S* Screen(const std::string& name) {
    return engine::SceneObject::Create(name, ui)->Add<S>();
  }

  // The counter's object also holds the Text that Settled reads. The count time of 0.2 is kept
  // short so that it ends within the two frames Settled runs.
  Counter* AddCounter(const std::string& name, engine::Component* parent) {
    auto* object = engine::SceneObject::Create(name, &parent->Owner());
    object->Add<engine::ui::Text>();
    auto* counter = object->Add<Counter>();
    counter->text = object->Add<Varn::LumoToolkit::TextWrapper>();
    counter->incDuration = 0.2f;
    return counter;
  }

  // Makes either the fixed Start marker or the row's prefab. The number object begins inactive and
  // is handed over as `levelCont`, so a marker shows no number until something activates it. Needs
  // `markerAnimation` to be loaded already.
  UISection* AddMarker(engine::SceneObject* parent, const std::string& name) {
    auto* object = engine::SceneObject::Create(name, parent);
    auto* marker = object->Add<UISection>();
    auto* animator = object->Add<engine::Animator>();
    animator->SetController(markerAnimation.get());
    FieldOf<engine::Ref<engine::Animator>>(*marker, "anim") = animator;
    auto* number = engine::SceneObject::Create("Number", object, false);
    number->Add<engine::ui::Text>();
    FieldOf<engine::Ref<Varn::LumoToolkit::TextWrapper>>(*marker, "levelTxt") =
        number->Add<Varn::LumoToolkit::TextWrapper>();
    FieldOf<engine::Ref<engine::SceneObject>>(*marker, "levelCont") = number;
    return marker;
  }

  /// Which screens are active, by name.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // The result keeps this order whatever order the screens were opened in. The HUD and any
    // screen from AddScreens are left out, so a pause screen over play still gives just CoreGame.
    for (UIMenu* screen : {static_cast<UIMenu*>(mainMenu), static_cast<UIMenu*>(coreGame),
                           static_cast<UIMenu*>(gameOver), static_cast<UIMenu*>(victory)})
      if (screen->Owner().ActiveSelf()) names.push_back(screen->Owner().name);
    return names;
  }

  /// The text a counter shows once its count is over.
  std::string Settled(Counter* counter) {
    // Advances the whole game by two frames, not just the counter, so calling it between steps of
    // a test also moves play on.
    runtime.RunFrames(2);
    return counter->Get<engine::ui::Text>()->GetText();
  }

  // Owns the controller that the animators hold by raw pointer, so it must live as long as the
  // markers do.
  std::unique_ptr<engine::AnimatorController> markerAnimation;
  // This and the pointers below only observe objects that belong to the scene; the fixture never
  // deletes them.
  engine::SceneObject* ui = nullptr;
  UIRootController* root = nullptr;
  UIMainMenu* mainMenu = nullptr;
  UICoreGame* coreGame = nullptr;
  UIGameOver* gameOver = nullptr;
  UIVictory* victory = nullptr;
  UIHud* hud = nullptr;
  UICoins* coins = nullptr;
  Counter* coinsCounter = nullptr;
  UILevelSectionsProgression* bar = nullptr;
  engine::SceneObject* sectionsCont = nullptr;
  engine::SceneObject* flying = nullptr;
  engine::SceneObject* best = nullptr;
};

}  // namespace gametest
