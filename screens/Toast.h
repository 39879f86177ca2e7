#pragma once
// A short message that closes by itself: made on demand as a child of "UI" from the
// resource "Toast", it shows a text or a phrase for a few seconds, or until its close
// button is pressed, then animates out and removes itself.
//
//   Toast::show("+40 coins", 2.5f);
//   Toast::showKey("free_coins_thanks", 2.5f);
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}

class ToastControl : public engine::Component {
  public:
    static constexpr const char* kNothing = "nothing to show";
    // Seconds from the hide to the toast's removal.
    static constexpr float kCloseSeconds = 1;

    bool isClosed = false;
    std::string textStr;
    std::string key;  // a phrase key; when set it wins over textStr
    float time = 2;   // seconds on screen

    void setText(const std::string& text) { textStr = text; }
    void setTime(float seconds) { time = seconds; }
    void setKey(const std::string& phraseKey) { key = phraseKey; }
    // The close button: hides at once; the timed hide does not follow.
    void onClose();

  protected:
    void Start() override;

  private:
    engine::Routine ShowRoutine();
    engine::Routine RemoveLater();
    void Hide();
    void FillTexts();
    bool hiding_ = false;
};

struct Toast {
    // The new toast, or nullptr when there is no "UI" object or no "Toast" resource.
    static ToastControl* show(const std::string& text, float time);
    static ToastControl* showKey(const std::string& key, float time);
};
