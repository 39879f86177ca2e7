/*
 * Defines Pages' shared state: no manager and no playing clips at first.
 */
#include "services/Pages.h"

engine::PerGamePtr<PageManager*> Pages::manager;
engine::PerGame<int> Pages::uiAnimation{0};
engine::PerGame<engine::Event<const std::string&>> Pages::onShowPage;
