#pragma once
// A receiver of rewarded-video incentives: whatever pays the player for watching.

namespace PelAdSdk {

class IuserInIcentivizedCallback {
public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace PelAdSdk
