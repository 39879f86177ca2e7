#pragma once
// A question with a few answers over whatever page is open: Ask shows the panel
// "Question" with one button per answer, a routine waits while Wait() holds, then
// reads GetResult(). A button answers with its place among the buttons.
//
//   Question::main->Ask("Erase the save?", {"Erase", "Keep"});
//   while (Question::main && Question::main->Wait()) co_await engine::NextFrame();
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class UIButton;
class UILabel;
}  // namespace engine

class Question : public engine::Component {
  public:
    static constexpr const char* kPanel = "Question";

    static engine::PerGamePtr<engine::Handle<Question>> main;

    engine::Handle<engine::UILabel> descritpion;
    // Each button's caption is the first text under it.
    std::vector<engine::Handle<engine::UIButton>> answerButtons;
    bool wainting = false;
    int Result = -1;  // -1: not answered

    void Ask(const std::string& question, const std::vector<std::string>& answers);
    void SetResult(int i);
    bool Wait() const { return wainting; }
    int GetResult() const { return Result; }

  protected:
    // Lives on an object of its own that stays active, so that it is `main` before
    // the panel first shows.
    void Awake() override;
    // A page change that hides the panel before an answer ends the wait unanswered.
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;
};
