#include "specials/BoosterButton.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UIButton.h"
#include "profile/ItemCounter.h"
#include "profile/ItemViews.h"
#include "services/Pages.h"
#include "session/SessionAssistant.h"

engine::PerGame<std::string> BoosterButton::boosterSelectedId;

void BoosterButton::Awake() {
    if (!button) button = gameObject().GetComponent<engine::UIButton>();
    ShowItemViews(gameObject(), boosterItemId);
    if (engine::UIButton* b = button.get()) {
        const engine::Handle<BoosterButton> self(this);
        b->onClick.Add([self] {
            if (self) self->OnClick();
        });
    }
}

bool BoosterButton::BoardTakesBooster() {
    const SessionAssistant* session = SessionAssistant::main.get();
    if (!session || !session->CanIWait()) return false;
    // Nor once the level is decided (its board is leaving, and the booster's page would
    // swallow the result page), while the duel's opponent moves, or once the moves or
    // seconds are used up: the board takes the player's hand no more than a swap then.
    if (!session->iteraction || session->targetRoutineIsOver || session->limitationRoutineIsOver)
        return false;
    if (const LevelProfile* level = LevelProfile::main.get()) {
        if (level->limitation == Limitation::Time && session->timeLeft <= 0) return false;
        if (level->limitation == Limitation::Moves && session->movesCount < 1) return false;
    }
    return true;
}

void BoosterButton::OnClick() {
    if (!BoardTakesBooster()) return;
    // The page this asks for would be refused mid-transition.
    if (Pages::InTransition()) return;
    if (ItemCounter::Count(boosterItemId) <= 0) {
        boosterSelectedId = boosterItemId;
        Pages::Show("Store");
        return;
    }
    if (type == BoosterButtonType::Message) {
        gameObject().SendMessage(value);
        return;
    }
    boosterSelectedId = boosterItemId;
    Pages::Show("Booster");
    runtime().Instantiate(logic_content, engine::Vec3::zero());
}

void BoosterList::Awake() {
    for (int i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* child = gameObject().GetChild(i);
        if (const BoosterButton* b = child->GetComponent<BoosterButton>())
            for (Limitation l : b->limitationMask) limitationPairs.emplace_back(l, child);
    }
}

void BoosterList::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;
    for (int i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(false);
    for (const auto& [limitation, child] : limitationPairs)
        if (limitation == level->limitation && child) child->SetActive(true);
}
