#pragma once
// The dialogs and messages made on demand (not pages): their resources, one file each,
// and the frame they share.
//
//   content::RegisterDialogs();     // once, before the first dialog opens
//   DialogConfirm::showKey("exit_question", yes, no);
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace content {

// Registers every dialog resource ("Confirm", "ConfirmBig", "Alert", "DialogBuy",
// "Toast", "DialogPickPlayer", "DialogBonus"); later calls do nothing.
void RegisterDialogs();
// Their names.
const std::vector<std::string>& DialogNames();

void RegisterConfirmDialogs();    // "Confirm", "ConfirmBig", "Alert"
void RegisterDialogBuy();         // "DialogBuy"
void RegisterToast();             // "Toast"
void RegisterDialogPickPlayer();  // "DialogPickPlayer": the avatar picker
void RegisterDialogBonus();       // "DialogBonus": a won level's gift

// The frame of a modal dialog on `root`: it fills the canvas, darkens and blocks what
// lies below ("Dim"), and holds a card of `size` ("Card"; the contents go under its
// "Body"), with a ribbon when `ribbonKey` names its phrase. Plays "ShowPopup" and
// "HidePopup" in real time. Returns the card.
engine::GameObject* DialogFrame(engine::GameObject& root, engine::Vec2 size,
                                const std::string& ribbonKey);

}  // namespace content
