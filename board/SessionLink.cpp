#include "board/SessionLink.h"

engine::PerGamePtr<SessionLink*> SessionLink::main;
