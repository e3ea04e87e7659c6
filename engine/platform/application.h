#pragma once
// The application's own life: game code asks it to end (a quit dialog's yes), and
// the front end that runs the frame loop decides what ending means. The desktop
// player closes its window; the headless runner ends the script there.

namespace engine {

class Application {
public:
    /// Asks the application to end after the current frame. Asking again changes nothing.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

}  // namespace engine
