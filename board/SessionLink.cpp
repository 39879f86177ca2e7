#include "board/SessionLink.h"

SessionLink* SessionLink::main = nullptr;
