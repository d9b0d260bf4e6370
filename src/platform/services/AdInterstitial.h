#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdRequest.h"

namespace engine {

class AdClient;

// A full-screen ad of the ad client. Its load completes on a later frame with the loaded or the failed
// event; once shown it covers the whole screen, showing its ad-unit identifier, until a click, a close key or
// button, or a scripted `ad-close` closes it on a later frame.
class AdInterstitial : public std::enable_shared_from_this<AdInterstitial> {
  public:
    enum class State { Created, Loading, Loaded, Failed, Shown, Closed, Destroyed };
    using Handler = std::function<void()>;

    AdInterstitial(AdClient& client, std::string adUnitId);

    void OnLoaded(Handler handler) { onLoaded_ = std::move(handler); }
    void OnClosed(Handler handler) { onClosed_ = std::move(handler); }
    void OnFailedToLoad(Handler handler) { onFailedToLoad_ = std::move(handler); }
    void Load(const AdRequest& request);
    // Only a loaded interstitial is shown; otherwise nothing happens.
    void Show();
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    State state() const { return state_; }

  private:
    friend class AdClient;
    void FinishLoad(bool success);
    void Close();

    AdClient& client_;
    std::string adUnitId_;
    State state_ = State::Created;
    int64_t shownIn_ = 0;
    Handler onLoaded_;
    Handler onClosed_;
    Handler onFailedToLoad_;
};

}  // namespace engine
