#include "content/SessionObjects.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "profile/LevelBonus.h"
#include "screens/DialogConfirm.h"
#include "screens/DuelTargetPanel.h"
#include "screens/LevelMap.h"
#include "screens/MainMenuManager.h"
#include "services/Leaderboard.h"
#include "session/BoardCursor.h"
#include "session/ControlAssistant.h"
#include "session/EndBonusFastForward.h"
#include "session/SessionHooks.h"

namespace content {
namespace {

// The ring round a marked chip: a warm glow with a bright rim.
void PaintMark(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.44;
    cairo_set_line_width(cr, r * 0.2);
    cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_source_rgba(cr, 1, 0.97, 0.75, 1);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// The keyboard's cell: a square frame with rounded corners.
void PaintCursor(cairo_t* cr, int w, int h) {
    const double m = std::min(w, h) * 0.06, rad = std::min(w, h) * 0.16;
    const double x0 = m, y0 = m, x1 = w - m, y1 = h - m;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_line_width(cr, m * 1.4);
    cairo_set_source_rgba(cr, 0.55, 0.95, 1, 0.95);
    cairo_stroke(cr);
}

}  // namespace

engine::GameObject* CreateSessionObjects(engine::Runtime& runtime, engine::GameObject* parent) {
    if (!engine::SpriteLibrary::Has("Board_Mark")) {
        engine::SpriteLibrary::Register("Board_Mark", PaintMark, {128, 128}, 128);
        engine::SpriteLibrary::Register("Board_Cursor", PaintCursor, {128, 128}, 128);
    }
    engine::GameObject* o = runtime.CreateObject("ControlAssistant", parent);
    o->AddComponent<ControlAssistant>();
    o->AddComponent<EndBonusFastForward>();
    // Playing without a drag: clicks and the keyboard, beside the drag.
    auto* cursor = o->AddComponent<BoardCursor>();
    cursor->markSprite = "Board_Mark";
    cursor->cursorSprite = "Board_Cursor";
    return o;
}

void InstallSessionHooks() {
    SessionHooks::isLevelChallange = MainMenuManager::isLevelChallange;
    SessionHooks::getTotalStar = [] {
        if (MainMenuManager* menu = MainMenuManager::instane.get()) menu->getTotalStar();
    };
    SessionHooks::applyMapLocation = LevelMap::ApplyLocationOf;
    SessionHooks::duelJamAcount = DuelTargetPanel::JamAcount;
    SessionHooks::duelJamBcount = DuelTargetPanel::JamBcount;
    SessionHooks::reportScore = [](int score) { Leaderboard::ReportScore(score); };
    SessionHooks::hasLevelBonus = [](int level) {
        const LevelBonus* gifts = LevelBonus::instane.get();
        return gifts && gifts->getBonus(level).has_value();
    };
    // The gift is the player's once the dialog opens: the dialog only shows it.
    SessionHooks::showDialogBonus = [](std::function<void()> onYes) {
        const LevelBonus* gifts = LevelBonus::instane.get();
        const int level = LevelProfile::main ? LevelProfile::main->level : 0;
        const std::optional<Bonus> gift = gifts ? gifts->getBonus(level) : std::nullopt;
        if (!gift || !LevelBonus::Grant(*gift)) {
            if (onYes) onYes();
            return;
        }
        DialogConfirm::showDialogBonus(*gift, std::move(onYes));
    };
    std::string missing;
    for (const std::string& name : SessionHooks::Missing())
        missing += (missing.empty() ? "" : ", ") + name;
    // A status line, like the session's own, for the overlay and the log's sinks; every
    // simulator run would print a warning. Said once per run: a process that plays many
    // games would repeat it for each.
    static std::string said;
    if (!missing.empty() && missing != said)
        engine::Log::Info("Session", "SessionHooks",
                          "no part of the game answers these yet: " + missing);
    said = missing;
}

}  // namespace content
