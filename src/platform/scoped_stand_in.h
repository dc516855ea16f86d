#pragma once

// A stand-in that a test installs for its own lifetime in place of something
// the program hands to the desktop (a message box, the web browser). While
// one lives, the program talks to it instead; the newest one installed wins,
// and the one before it comes back when it is destroyed.
namespace platform {

template <typename Interface>
class ScopedStandIn : public Interface {
public:
    // The stand-in now installed, or null when the desktop does the work.
    static Interface *Installed() { return installed_; }

    ScopedStandIn(const ScopedStandIn &) = delete;
    ScopedStandIn &operator=(const ScopedStandIn &) = delete;

protected:
    ScopedStandIn() : previous_(installed_) { installed_ = this; }
    ~ScopedStandIn() override { installed_ = previous_; }

private:
    Interface *previous_;
    static inline Interface *installed_ = nullptr;
};

} // namespace platform
