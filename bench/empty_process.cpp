// Does nothing: linked to the same libraries as the game, it is the floor the
// game's start-up is measured against (loading and relocating those libraries).

int main() {
    return 0;
}
