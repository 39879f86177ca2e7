#include "content/SessionObjects.h"

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "session/ControlAssistant.h"

namespace content {

engine::GameObject* CreateSessionObjects(engine::Runtime& runtime, engine::GameObject* parent) {
    engine::GameObject* o = runtime.CreateObject("ControlAssistant", parent);
    o->AddComponent<ControlAssistant>();
    return o;
}

}  // namespace content
