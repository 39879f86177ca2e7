#include "services/Pages.h"

PageManager* Pages::manager = nullptr;
int Pages::uiAnimation = 0;
engine::Event<const std::string&> Pages::onShowPage;
