/*
 * Awake finds or adds the canvas group, and afterwards OnEnable and LateUpdate copy this graphic's
 * own alpha into it through Apply.
 */
#include "engine/ui/UIFader.h"

#include "engine/Object.h"
#include "engine/ui/UIElement.h"

namespace engine {

void UIFader::Awake() {
    group_ = gameObject().GetComponent<UICanvasGroup>();
    if (!group_) group_ = gameObject().AddComponent<UICanvasGroup>();
}

void UIFader::OnEnable() {
    Apply();
}
void UIFader::LateUpdate() {
    Apply();
}

void UIFader::Apply() {
    if (group_) group_->alpha = color.a;
}

}  // namespace engine
