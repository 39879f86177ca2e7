// The game in a desktop window.
#include <cstdio>

int main(int, char**) {
    std::puts("match3");
    return 0;
}
