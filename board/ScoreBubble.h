#pragma once
// The floating number that shows the points a chip or a cell just scored. It rises,
// fades and removes itself when its animation is over.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

class ScoreBubble : public engine::Component {
  public:
    static const std::array<engine::Color, 6> colors;

    std::string text;
    int colorID = -1;
    int score = 0;
    // The rise-and-fade animation: its length and how far it is.
    float length = 0.9f;
    float time = 0;

    bool animating() const { return time < length; }
    // The tint of the number: its colour's when colorID is 0..5, else white.
    engine::Color TextColor() const;

    static void Bubbling(int score, engine::GameObject& at, int id = -1);

  protected:
    void Start() override;
    void Update() override;
};
