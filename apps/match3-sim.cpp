// The game with no window: bots, dumps and replays for designers and tests.
#include <cstdio>

int main(int, char**) {
    std::puts("match3-sim");
    return 0;
}
