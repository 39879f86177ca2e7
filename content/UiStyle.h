#pragma once
// The look of every page, defined once: the palette, the painted pieces (cards,
// ribbons, candy buttons, stars, icons, backgrounds) and the builders that make
// styled widgets from them. Pages only say what goes where.
//
//   UiStyle::RegisterSprites();                       // once, before building pages
//   GameObject* card = UiStyle::Card(panel, "Card", {600, 640}, "Paused");
//   UIButton* resume = UiStyle::Button(card, "Resume", "Resume", ButtonStyle::Green,
//                                      {380, 110}, Icon::Play);
//   UiStyle::Place(resume->gameObject(), {0.5f, 0.5f}, {0, 60});
//
// Sizes and positions are canvas units (720 x 1280 reference).
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class UIButton;
class UIDropdown;
class UIImage;
class UILabel;
class UIScrollList;
class UISlider;
class UIToggle;
}  // namespace engine

// The palette. Warm candy colours on a deep violet evening sky.
namespace UiColor {
constexpr engine::Color SkyTop = engine::Color::Hex(0x2b1b5e);
constexpr engine::Color SkyMiddle = engine::Color::Hex(0x6a2c8e);
constexpr engine::Color SkyBottom = engine::Color::Hex(0xe0607e);
constexpr engine::Color Cream = engine::Color::Hex(0xfff7e8);
constexpr engine::Color CreamShade = engine::Color::Hex(0xffe6c2);
constexpr engine::Color CardEdge = engine::Color::Hex(0xc98a4b);
constexpr engine::Color Ink = engine::Color::Hex(0x5b3418);      // text on cream
constexpr engine::Color InkSoft = engine::Color::Hex(0x9a6a45);  // secondary text on cream
constexpr engine::Color Ribbon = engine::Color::Hex(0xff4f8b);
constexpr engine::Color RibbonDark = engine::Color::Hex(0xb8245a);
constexpr engine::Color Gold = engine::Color::Hex(0xffc928);
constexpr engine::Color GoldDark = engine::Color::Hex(0xb86e00);
constexpr engine::Color HudBar = engine::Color::Hex(0x2a1a58);
constexpr engine::Color HudPod = engine::Color::Hex(0x160c36);
constexpr engine::Color HudText = engine::Color::Hex(0xfff4d6);
constexpr engine::Color HudCaption = engine::Color::Hex(0xc9b6ff);
constexpr engine::Color Outline = engine::Color::Hex(0x3a1d0c);  // text outlines on buttons
constexpr engine::Color Dim = engine::Color::Hex(0x12082a, 0.62f);
constexpr engine::Color Good = engine::Color::Hex(0x3fbf4a);
constexpr engine::Color Bad = engine::Color::Hex(0xe8464f);
}  // namespace UiColor

enum class ButtonStyle { Green, Blue, Orange, Red, Purple, Cream };

enum class TextStyle {
    Title,       // big page titles on ribbons and backgrounds
    Heading,     // card headings
    Body,        // sentences on cards
    Caption,     // small captions ("MOVES", "SCORE")
    Number,      // big counters
    OnButton,    // button captions
    HudNumber,   // counters on the level's bar
    HudCaption,  // captions on the level's bar
};

enum class Icon {
    None,
    Pause,
    Play,
    Restart,
    Home,
    List,
    Next,
    Close,
    Moves,
    Clock,
    Star,
    Coin,
    Plus,
    Music,
    Sound,
    Check,
    Target,
    Jelly,
    Block,
    Colors,
    Drop,
    Jam,
    Duel,
    Settings,
};

class UiStyle {
  public:
    // Registers every sprite of the style (safe to call more than once).
    static void RegisterSprites();

    // Sprite names.
    static std::string ButtonSprite(ButtonStyle style);
    static std::string RoundSprite(ButtonStyle style);
    static std::string IconSprite(Icon icon);
    static std::string GoalIcon(const std::string& goalKind);
    static constexpr const char* kSky = "ui/sky";
    static constexpr const char* kCard = "ui/card";
    static constexpr const char* kShadow = "ui/shadow";
    static constexpr const char* kRibbon = "ui/ribbon";
    static constexpr const char* kStar = "ui/star";
    static constexpr const char* kStarEmpty = "ui/star-empty";
    static constexpr const char* kRays = "ui/rays";
    static constexpr const char* kHudBar = "ui/hud-bar";
    static constexpr const char* kBarFill = "ui/bar-fill";
    static constexpr const char* kSpinner = "ui/spinner";
    static constexpr const char* kBadge = "ui/badge";
    static constexpr const char* kGlow = "ui/glow";

    // --- layout
    // Gives `obj` a RectTransform (when it has none) anchored at `anchor` of its
    // parent, with its pivot there too unless `pivot` says otherwise.
    static engine::RectTransform* Place(engine::GameObject& obj, engine::Vec2 anchor,
                                        engine::Vec2 position, engine::Vec2 size = {0, 0},
                                        engine::Vec2 pivot = {-1, -1});
    static engine::RectTransform* Stretch(engine::GameObject& obj, float inset = 0);
    // An empty box (a group to place and animate).
    static engine::GameObject* Box(engine::GameObject* parent, const std::string& name,
                                   engine::Vec2 size = {0, 0});

    // --- pieces
    static engine::UIImage* Image(engine::GameObject* parent, const std::string& name,
                                  const std::string& sprite, engine::Vec2 size);
    static engine::UILabel* Text(engine::GameObject* parent, const std::string& name,
                                 const std::string& text, TextStyle style,
                                 engine::Vec2 size = {600, 80});
    // A candy button with a caption and an optional icon left of it.
    static engine::UIButton* Button(engine::GameObject* parent, const std::string& name,
                                    const std::string& caption, ButtonStyle style,
                                    engine::Vec2 size = {400, 110}, Icon icon = Icon::None);
    // A round button showing only an icon.
    static engine::UIButton* RoundButton(engine::GameObject* parent, const std::string& name,
                                         Icon icon, ButtonStyle style, float diameter = 120);
    // Clear full-screen sheet that darkens what lies below a dialog and takes the
    // pointer so the page below cannot be pressed.
    static engine::UIImage* Dim(engine::GameObject* parent);
    // The sky behind menus and result pages.
    static engine::UIImage* Sky(engine::GameObject* parent);
    // A dialog card of `size` with a soft shadow and, when `title` is not empty, a
    // ribbon across its top. Returns the card; its "Body" child holds the contents.
    static engine::GameObject* Card(engine::GameObject* parent, const std::string& name,
                                    engine::Vec2 size, const std::string& title);
    // A star, filled or empty.
    static engine::UIImage* Star(engine::GameObject* parent, const std::string& name, float size,
                                 bool filled);

    // --- widgets
    static engine::UISlider* Slider(engine::GameObject* parent, const std::string& name,
                                    engine::Vec2 size, float minValue, float maxValue);
    static engine::UIToggle* Switch(engine::GameObject* parent, const std::string& name,
                                    engine::Vec2 size = {140, 68});
    static engine::UIDropdown* Dropdown(engine::GameObject* parent, const std::string& name,
                                        engine::Vec2 size = {420, 84});
    // A vertical list: add rows (objects with a RectTransform giving their height) to
    // the list's `content`.
    static engine::UIScrollList* List(engine::GameObject* parent, const std::string& name,
                                      engine::Vec2 size);

    static void ApplyText(engine::UILabel& label, TextStyle style);
    // "12,345"
    static std::string Thousands(long long value);
    // "1:05"
    static std::string Clock(float seconds);
};
