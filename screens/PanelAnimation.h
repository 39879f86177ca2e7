#pragma once
// The clip player of a panel: an engine Animation that the panel's clip routine can
// drive (CPanel finds it on the panel's object when it wakes).
#include <string>

#include "engine/Animation.h"
#include "screens/CPanel.h"

class PanelAnimation : public engine::Animation, public PanelClipPlayer {
  public:
    bool HasClip(const std::string& clip) const override { return Animation::HasClip(clip); }
    float ClipLength(const std::string& clip) const override { return Animation::ClipLength(clip); }
    void SampleClip(const std::string& clip, float time) override { Sample(clip, time); }
};
