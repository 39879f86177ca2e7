/*
 * Turns level data into label texts, icon states and visible children. The components draw on
 * three sources: the level registry by number (TargetControl, ColorTargetLevel::Load), the current
 * LevelProfile::main, and the running session's counts for the bar. Where a goal picks a child
 * object, the match goes by the child's name, so renaming an object changes what appears. The
 * masks and the goal sentence subscribe to an event on waking and must give the subscription back
 * on destruction; the colour counters poll in Update instead and share one pair of functions, one
 * that writes and one that checks.
 */
#include "screens/TargetControl.h"

#include <algorithm>

#include "board/Level.h"
#include "engine/Object.h"
#include "engine/ui/UILabel.h"
#include "profile/ItemCounter.h"
#include "screens/DinaLabel.h"
#include "screens/GoalCounts.h"
#include "services/Pages.h"
#include "session/SessionAssistant.h"

// Built on the first call and shared from then on. The strings double as the endings of
// localization keys, so a changed spelling here asks for different phrases.
const std::vector<std::string>& TargetNames() {
    static const std::vector<std::string> names = {
        "None", "Jelly", "Block", "Color", "SugarDrop", "Jam", "Duel", "HoneyDrop", "LuckyDrop"};
    return names;
}

const std::vector<std::string>& LimitationNames() {
    static const std::vector<std::string> names = {"Moves", "Time"};
    return names;
}

namespace {

// A case-sensitive substring test: "GoalJelly" holds "Jelly" but "jelly" does not. An empty part
// is found in any name.
bool Contains(const std::string& name, const std::string& part) {
    return name.find(part) != std::string::npos;
}

// An unset or dead label is skipped, so a layout may leave out the labels it has no use for.
void SetText(const engine::Handle<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}

// Runs `refresh` at each page shown until the returned id is passed to Remove. The lambda holds a
// handle and not the raw pointer, so a page event after the component is gone does nothing. The
// callback gets the base type, and the caller casts it back to the class it subscribed with.
// Activity is deliberately not tested: a mask that switched its own object off must still hear the
// event.
int Subscribe(engine::Component* self, void (*refresh)(engine::Component*)) {
    const engine::Handle<engine::Component> handle(self);
    return Pages::onShowPage->Add([handle, refresh](const std::string&) {
        if (handle) refresh(handle.get());
    });
}

}  // namespace

// --- TargetControl

void TargetControl::Load() {
    engine::GameObject& self = gameObject();
    // Hidden before the level is looked up, so a level that cannot be found leaves an empty
    // summary and not the previous level's goal.
    for (int i = 0; i < self.childCount(); ++i) self.GetChild(i)->SetActive(false);
    // The counts of cells shown need the level's cells.
    const std::shared_ptr<LevelProfile> described = Level::Full(level);
    if (!described) return;
    const LevelProfile& l = *described;
    const std::string target = FieldTargetName(l.target);
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject* child = self.GetChild(i);
        const std::string& name = child->name;
        // Children are tried in order, and the first whose name holds the goal's name is taken.
        if (!Contains(name, target)) continue;
        child->SetActive(true);
        // The label is picked by the child's name, not by the goal value. A child named just
        // "Duel" meets none of these branches and is shown without a number. Jam gives two
        // numbers: 12 jam cells among 60 slots read "12/60".
        if (Contains(name, "Jelly"))
            SetText(Jelly, std::to_string(goals::JellySlots(l)));
        else if (Contains(name, "Block"))
            SetText(Block, std::to_string(goals::BlockSlots(l)));
        else if (Contains(name, "None"))
            SetText(None, std::to_string(l.firstStarScore));
        else if (Contains(name, "Color")) {
            if (ColorTargetLevel* colors = color.get()) {
                // The number has to be set before Load, which looks the level up by it.
                colors->setLevelID(level);
                colors->Load();
            }
        } else if (Contains(name, "Sugar"))
            SetText(Surger, std::to_string(l.targetSugarDropsCount));
        else if (Contains(name, "Honey"))
            SetText(Honey, std::to_string(l.targetSugarDropsCount));
        else if (Contains(name, "Lucky"))
            SetText(Lucky, std::to_string(l.targetSugarDropsCount));
        else if (Contains(name, "Jam"))
            SetText(Jam,
                    std::to_string(goals::JamASlots(l)) + "/" + std::to_string(l.slots.size()));
        // Stops at the first match; further children that also match stay hidden.
        break;
    }
}

// --- TargetDescriptionDisplay

void TargetDescriptionDisplay::Awake() {
    // A label assigned beforehand is kept; otherwise the one on the same object is used.
    if (!text) text = gameObject().GetComponent<engine::UILabel>();
    // A new language rebuilds the sentences.
    const engine::Handle<TargetDescriptionDisplay> self(this);
    // An inactive display skips the refresh, because OnEnable rebuilds both sentences when it
    // comes back.
    subscription_ = ItemCounter::refresh->Add([self] {
        if (self && self->isActiveAndEnabled()) self->Refresh();
    });
}

void TargetDescriptionDisplay::OnDestroy() {
    ItemCounter::refresh->Remove(subscription_);
}

void TargetDescriptionDisplay::OnEnable() {
    Refresh();
}

void TargetDescriptionDisplay::Refresh() {
    // Cleared before the level check, so that without a current level the goal text is empty.
    SetText(text, "");
    const LevelProfile* l = LevelProfile::main.get();
    if (!l) return;
    std::string goal =
        LocalizationAssistant::Text(std::string("targetdescription_") + FieldTargetName(l->target));
    // Stays empty for the goals that reach the default branch, such as Color, Jam and Duel; their
    // phrase is then shown as it is.
    std::string number;
    switch (l->target) {
        case FieldTarget::None:
            number = std::to_string(l->firstStarScore);
            break;
        case FieldTarget::Jelly:
            number = std::to_string(goals::JellySlots(*l));
            break;
        case FieldTarget::Block:
            number = std::to_string(goals::BlockSlots(*l));
            break;
        case FieldTarget::SugarDrop:
        case FieldTarget::HoneyDrop:
        case FieldTarget::LuckyDrop:
            number = std::to_string(l->targetSugarDropsCount);
            break;
        default:
            break;
    }
    // The phrase carries "0" where the number belongs: "Clear the jelly: 0" with 12 jelly cells
    // becomes "Clear the jelly: 12".
    if (!number.empty()) goal = DinaLabel::ReplaceAll(goal, "0", number);
    SetText(text, goal);
    // A time limit is formatted as a timer, a move limit as a bare number; either one takes the
    // place of "0" in the limit phrase.
    const std::string limit = l->limitation == Limitation::Time
                                  ? DinaLabel::TimerFormat(static_cast<float>(l->limit))
                                  : std::to_string(l->limit);
    SetText(limitDes, DinaLabel::ReplaceAll(
                          LocalizationAssistant::Text(std::string("limitationdescription_") +
                                                      LimitationName(l->limitation)),
                          "0", limit));
}

// Lists the keys that Refresh puts together at run time, plus the mode names. With nine goals and
// two limits that makes 9 + 9 + 2 = 20 keys. A goal added to TargetNames is covered here without
// further change.
std::vector<std::string> TargetDescriptionDisplay::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const std::string& t : TargetNames()) keys.push_back("targetdescription_" + t);
    for (const std::string& t : TargetNames()) keys.push_back("targetmodename_" + t);
    for (const std::string& l : LimitationNames()) keys.push_back("limitationdescription_" + l);
    return keys;
}

// --- colour counters

void ColorTargetLevel::Show(const std::array<int, 6>& counts,
                            const std::array<engine::Handle<engine::GameObject>, 6>& items,
                            const std::array<engine::Handle<engine::UILabel>, 6>& counters) {
    // Label and icon are compared before they are written, since this runs every frame for the
    // popup and the bar and mostly finds nothing new. A count of 0 is still written to its label;
    // its icon is what hides. Unset handles are passed over.
    for (int i = 0; i < 6; ++i) {
        if (engine::UILabel* counter = counters[i].get()) {
            const std::string shown = std::to_string(counts[i]);
            if (counter->text != shown) counter->text = shown;
        }
        if (engine::GameObject* item = items[i].get())
            if (item->activeSelf() != (counts[i] > 0)) item->SetActive(counts[i] > 0);
    }
}

// Must test the same conditions as Show. ColorTargetBar::IsIdle relies on it, and a difference
// between the two would report the bar as idle while Update still had something to write.
bool ColorTargetLevel::Shown(const std::array<int, 6>& counts,
                             const std::array<engine::Handle<engine::GameObject>, 6>& items,
                             const std::array<engine::Handle<engine::UILabel>, 6>& counters) {
    for (int i = 0; i < 6; ++i) {
        if (const engine::UILabel* counter = counters[i].get();
            counter && counter->text != std::to_string(counts[i]))
            return false;
        if (const engine::GameObject* item = items[i].get();
            item && item->activeSelf() != (counts[i] > 0))
            return false;
    }
    return true;
}

void ColorTargetLevel::Load() {
    // Looked up with find, so an unknown number adds no entry to the registry. A missing or null
    // level leaves the icons and counters as they were.
    const auto it = Level::all->find(level);
    if (it == Level::all->end() || !it->second) return;
    Show(it->second->countOfEachTargetCount, items, counters);
}

namespace {

// With a mask on the same object, the counters run only for the goals it lists;
// otherwise every icon is hidden.
bool ActiveUnderMask(const engine::Handle<ModeMask>& mask,
                     const std::array<engine::Handle<engine::GameObject>, 6>& items) {
    // Without a mask there is no restriction, and the counters run for any goal.
    if (!mask) return true;
    if (mask->Matches()) return true;
    for (const auto& item : items)
        if (engine::GameObject* o = item.get()) o->SetActive(false);
    return false;
}

}  // namespace

void ColorTargetPopupStart::Awake() {
    if (!modeMask) modeMask = gameObject().GetComponent<ModeMask>();
}

void ColorTargetPopupStart::OnEnable() {
    // The mask is asked here and not in Update, so a goal that changes while the object stays
    // enabled is taken up at the next enabling. Update is then called directly, to have the
    // counters right at once.
    active = ActiveUnderMask(modeMask, items);
    Update();
}

void ColorTargetPopupStart::Update() {
    if (!active) return;
    if (const LevelProfile* l = LevelProfile::main.get())
        ColorTargetLevel::Show(l->countOfEachTargetCount, items, counters);
}

void ColorTargetBar::Awake() {
    if (!modeMask) modeMask = gameObject().GetComponent<ModeMask>();
}

void ColorTargetBar::OnEnable() {
    active = ActiveUnderMask(modeMask, items);
    Update();
}

// Reads the session's counts, which change during play, where the popup reads the level's own
// description.
void ColorTargetBar::Update() {
    if (!active) return;
    if (const SessionAssistant* s = SessionAssistant::main.get())
        ColorTargetLevel::Show(s->countOfEachTargetCount, items, counters);
}

// Idle means that Update would change nothing: the bar is masked off, no session exists, or the
// icons and labels already agree with the counts.
bool ColorTargetBar::IsIdle() const {
    const SessionAssistant* s = SessionAssistant::main.get();
    return !active || !s || ColorTargetLevel::Shown(s->countOfEachTargetCount, items, counters);
}

// --- masks

bool ModeMask::Matches() const {
    // With no current level the answer is false, and an empty list matches no goal.
    const LevelProfile* l = LevelProfile::main.get();
    return l && std::find(visibleMask.begin(), visibleMask.end(), l->target) != visibleMask.end();
}

void ModeMask::Awake() {
    // Once the mask has hidden its own object, the page event is its way back, as OnEnable does
    // not run on an object that stays off.
    subscription_ =
        Subscribe(this, [](engine::Component* c) { static_cast<ModeMask*>(c)->Refresh(); });
}

void ModeMask::OnDestroy() {
    Pages::onShowPage->Remove(subscription_);
}

void ModeMask::OnEnable() {
    Refresh();
}

void ModeMask::Refresh() {
    SetVisible(Matches());
}

void ModeMask::SetVisible(bool v) {
    // The comparison makes a repeated refresh with the same answer do nothing.
    if (gameObject().activeSelf() != v) gameObject().SetActive(v);
}

void LimitationMask::Awake() {
    subscription_ =
        Subscribe(this, [](engine::Component* c) { static_cast<LimitationMask*>(c)->Refresh(); });
}

void LimitationMask::OnDestroy() {
    Pages::onShowPage->Remove(subscription_);
}

void LimitationMask::OnEnable() {
    Refresh();
}

// Works on the children, unlike ModeMask, so the mask's own object keeps its state and the
// component can go on receiving OnEnable.
void LimitationMask::Refresh() {
    const LevelProfile* l = LevelProfile::main.get();
    SetVisible(l && std::find(visibleMask.begin(), visibleMask.end(), l->limitation) !=
                        visibleMask.end());
}

void LimitationMask::SetVisible(bool v) {
    engine::GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i)
        if (self.GetChild(i)->activeSelf() != v) self.GetChild(i)->SetActive(v);
}

void TargetDialogControl::OnEnable() {
    engine::GameObject& self = gameObject();
    // Hidden first, so nothing remains from an earlier goal, even when no level is current.
    for (int i = 0; i < self.childCount(); ++i) self.GetChild(i)->SetActive(false);
    const LevelProfile* l = LevelProfile::main.get();
    if (!l) return;
    const std::string target = FieldTargetName(l->target);
    for (int i = 0; i < self.childCount(); ++i)
        if (Contains(self.GetChild(i)->name, target)) {
            self.GetChild(i)->SetActive(true);
            return;
        }
}
