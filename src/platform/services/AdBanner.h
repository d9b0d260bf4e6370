#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/services/AdRequest.h"

namespace engine {

class AdClient;

// Where a banner sits on the screen; the numbers are the ad network's (0 to 6).
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    int width;
    int height;
};

// The standard banner, in design pixels.
inline constexpr AdSize kStandardBanner{320, 50};

// A rectangle on the screen: lower-left corner and size, y up.
struct ScreenRect {
    glm::vec2 origin;
    glm::vec2 size;
};

// A banner of the ad client, shown at its position from the frame its load completes until hidden or
// destroyed. It shows its ad-unit identifier.
class AdBanner : public std::enable_shared_from_this<AdBanner> {
  public:
    enum class State { Created, Loading, Shown, Failed, Hidden, Destroyed };

    AdBanner(AdClient& client, std::string adUnitId, AdSize size, BannerPosition position);

    void Load(const AdRequest& request);
    void Hide();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    State state() const { return state_; }
    // Its place on a screen of that size; both in the same units as the banner's size.
    ScreenRect FrameOn(glm::vec2 screen) const;

  private:
    friend class AdClient;
    void FinishLoad(bool success);

    AdClient& client_;
    std::string adUnitId_;
    AdSize size_;
    BannerPosition position_;
    State state_ = State::Created;
};

}  // namespace engine
