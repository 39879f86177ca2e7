#pragma once
// A panel of the user interface: a group of objects that pages show and hide, with
// an optional show clip and hide clip. While any panel plays a clip, `uiAnimation`
// is above 0 and page changes and level entry are refused.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/Pages.h"

// What the panel's clip routine needs of an animation player: the length of a named
// clip and posing the object at a time of it. The clip routine drives the time
// itself (unscaled, so clips run under a paused game).
class PanelClipPlayer {
  public:
    virtual ~PanelClipPlayer() = default;
    virtual bool HasClip(const std::string& clip) const = 0;
    virtual float ClipLength(const std::string& clip) const = 0;
    virtual void SampleClip(const std::string& clip, float time) = 0;
};

class CPanel : public engine::Component {
  public:
    // Number of panels whose clip routine is playing; kept with the page requests, so
    // the rooms below the pages can wait on it.
    static inline engine::PerGame<int>& uiAnimation = Pages::uiAnimation;

    // A frozen panel is not hidden by page changes; cleared whenever the panel is enabled.
    bool freez = false;
    std::string show;  // clip played when the panel becomes visible ("" = none)
    std::string hide;  // clip played when it becomes hidden ("" = none)
    std::string currentClip;
    // The panel's animation player, taken from the same object when it wakes.
    PanelClipPlayer* anim = nullptr;

    bool isPlaying() const { return _isPlaying; }
    void SetIsPlaying(bool value);

    void SetVisible(bool visible, bool immediate = false);
    // Starts the clip routine for `clip`, restarting a clip that is playing.
    void Play(const std::string& clip);
    // The same, but only when no clip is playing.
    void PlayClip(const std::string& clip);

    // The clip routine: poses the clip frame by frame in unscaled time, capped at the
    // engine's maximum frame time; hides the panel at the end of its hide clip.
    engine::Routine PlayClipRoutine(std::string clip);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PoseAtEnd(const std::string& clip);

    bool _isPlaying = false;
    engine::RoutineRef clipRoutine_;
};
