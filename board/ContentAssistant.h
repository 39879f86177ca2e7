#pragma once
// The registry of content templates by name (slots, chips, walls, blockers, effects,
// score bubbles): the board asks it for fresh copies. A name that is not registered
// yields nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PerGame.h"

struct ContentAssistantItem {
    std::string item;  // the template's name
    std::string category;
};

class ContentAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<ContentAssistant>> main;

    std::vector<ContentAssistantItem> cItems;
    std::map<std::string, std::string> content;  // name -> template
    engine::Handle<engine::GameObject> zObj;
    engine::Handle<engine::GameObject> stack;

    void Initialize();

    engine::GameObject* GetItem(const std::string& key);
    engine::GameObject* GetItem(const std::string& key, engine::Vec3 position);
    engine::GameObject* GetItem(const std::string& key, engine::Vec3 position, float rotation);
    // The template itself, not a copy: read it, do not change it.
    engine::GameObject* GetTemplate(const std::string& key);

    template <class T>
    T* GetItem(const std::string& key) {
        engine::GameObject* o = GetItem(key);
        return o ? o->template GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetItem(const std::string& key, engine::Vec3 position) {
        engine::GameObject* o = GetItem(key, position);
        return o ? o->template GetComponent<T>() : nullptr;
    }

  protected:
    void Awake() override;
};
