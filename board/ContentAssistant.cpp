/*
 * Maps names to templates and makes copies from them on request, optionally placed and turned.
 * Initialize builds the map from cItems, so later changes to that list take effect only when it
 * runs again.
 */
#include "board/ContentAssistant.h"

#include "engine/Object.h"
#include "engine/Runtime.h"

engine::PerGamePtr<engine::Handle<ContentAssistant>> ContentAssistant::main;

void ContentAssistant::Awake() {
    if (!main) Initialize();
    engine::GameObject* s = runtime().CreateObject("Stack", &gameObject());
    stack = s->handle();
}

void ContentAssistant::Initialize() {
    main = this;
    content.clear();
    // Entries without a registered template are left out, so asking for one gives null and
    // Instantiate is not reached.
    for (const ContentAssistantItem& i : cItems)
        if (!i.item.empty() && engine::Templates::Has(i.item)) content[i.item] = i.item;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key) {
    auto it = content.find(key);
    if (it == content.end()) return nullptr;
    return runtime().Instantiate(it->second);
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, engine::Vec3 position) {
    engine::GameObject* o = GetItem(key);
    if (!o) return nullptr;
    o->SetPosition(position);
    // Holds just the latest copy placed by position; the next such call replaces it.
    zObj = o->handle();
    return o;
}

engine::GameObject* ContentAssistant::GetItem(const std::string& key, engine::Vec3 position,
                                              float rotation) {
    engine::GameObject* o = GetItem(key, position);
    if (o) o->SetRotation(rotation);
    return o;
}

engine::GameObject* ContentAssistant::GetTemplate(const std::string& key) {
    auto it = content.find(key);
    return it == content.end() ? nullptr : runtime().Prototype(it->second);
}
