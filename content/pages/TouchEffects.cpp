// The little bursts of a tap ("TouchMagic" when a gift is collected, "Touch1" and
// "Touch2") and the "Star" that flies from a counter to what it pays for: resources
// made on demand on the interface, which remove themselves.
#include <cmath>

#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Sparks flying out of the centre and fading, in real time.
class SparkleBurst : public engine::Component {
  public:
    // Start reads the count, size, sprite and tint to make the sparks, so a recipe has to set them
    // before it runs.
    int count = 10;
    float reach = 120;  // canvas units
    // Lifetime in real seconds. Update divides by it, so it must stay above zero.
    float seconds = 0.7f;
    float size = 44;
    std::string sprite = UiStyle::kStar;
    Color tint = Color::White();

  protected:
    void Start() override {
        for (int i = 0; i < count; ++i) {
            auto* spark = UiStyle::Image(&gameObject(), "Spark", sprite, {size, size});
            spark->raycastTarget = false;
            spark->color = tint;
            sparks_.emplace_back(spark);
            UiStyle::Place(spark->gameObject(), {0.5f, 0.5f}, {0, 0}, {size, size}, {0.5f, 0.5f});
        }
        // The clock starts once the sparks exist, so the first frame shows them near the centre.
        start_ = runtime().unscaledTime();
    }
    void Update() override {
        const float t = static_cast<float>(runtime().unscaledTime() - start_) / seconds;
        if (t >= 1) {
            // The sparks are children of this object and go with it.
            gameObject().Destroy();
            return;
        }
        // Fast at first, then slowing: halfway through the time the sparks have covered 0.75 of
        // the way.
        const float eased = 1 - (1 - t) * (1 - t);
        for (size_t i = 0; i < sparks_.size(); ++i) {
            engine::UIImage* spark = sparks_[i].get();
            // A spark may have been destroyed on its own; the others keep flying.
            if (!spark) continue;
            // Spreads the sparks evenly over a full circle, turned by 0.4 radians so the first
            // does not point straight right.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count) + 0.4f;
            // Odd sparks go three quarters as far, which makes two rings: 90 and 67.5 units for
            // "Touch1".
            const float r = reach * eased * (i % 2 ? 0.75f : 1.0f);
            if (auto* rect = spark->gameObject().GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({std::cos(a) * r, std::sin(a) * r});
            spark->color = tint.WithAlpha(1 - t);
            spark->gameObject().localScale = engine::Vec3::one() * (1 - 0.5f * t);
            spark->gameObject().localRotation = 180 * t;
        }
    }

  private:
    std::vector<engine::Handle<engine::UIImage>> sparks_;
    double start_ = 0;
};

engine::Templates::Recipe Burst(int count, float reach, float size, Color tint) {
    // Captures by value, because the recipe runs long after these arguments are gone.
    return [=](GameObject& o) {
        UiStyle::Place(o, {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f});
        auto* burst = o.AddComponent<SparkleBurst>();
        burst->count = count;
        burst->reach = reach;
        burst->size = size;
        burst->tint = tint;
    };
}

}  // namespace

void RegisterTouchEffects() {
    // The sprites come first, since the bursts and the star draw with them.
    UiStyle::RegisterSprites();
    engine::Templates::Register("TouchMagic", Burst(14, 170, 52, Color::Hex(0xfff2a0)));
    engine::Templates::Register("Touch1", Burst(8, 90, 34, Color::White()));
    engine::Templates::Register("Touch2", Burst(6, 70, 30, Color::Hex(0xffd0ec)));
    // Only a picture: nothing in this recipe moves it or removes it.
    engine::Templates::Register("Star", [](GameObject& o) {
        UiStyle::Place(o, {0, 0}, {0, 0}, {56, 56}, {0.5f, 0.5f});
        auto* star = UiStyle::Image(&o, "Image", UiStyle::kStar, {56, 56});
        star->raycastTarget = false;
        UiStyle::Stretch(star->gameObject());
    });
}
