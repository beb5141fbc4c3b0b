/*
 * Runs one ad on screen. Begin stops game time and starts the ad, Update advances it on unscaled
 * time, and Refresh copies the state into whichever optional widgets are set. Events go back to
 * the network only while the weak token it handed over is still live. Close and OnDestroy share
 * _closed, so the end of an ad is reported once whichever comes first.
 */
#include "kits/ads/AdOverlay.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <charconv>
#include <cmath>

namespace kits::ads {

void AdOverlay::Begin(AdNetwork* network, std::weak_ptr<bool> networkAlive, AdType type, float seconds) {
    _network = network;
    _networkAlive = std::move(networkAlive);
    _type = type;
    _seconds = seconds > 0 ? seconds : 0;
    _begun = true;
    // Saved before the scale drops to 0, because RestoreTime puts back this value rather than a
    // fixed 1.
    _timeScaleBefore = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    _pausedTime = true;
    if (_animated) _animatedX = _animated->anchoredPosition.x;
    Refresh();
}

void AdOverlay::Update() {
    if (!_begun || _closed) return;
    _elapsed += engine::Time::unscaledDeltaTime();
    // _finished latches, so a video reports its end once although later frames also satisfy the
    // time check.
    if (_type == RewardedVideo && !_finished && _elapsed >= _seconds) {
        _finished = true;
        if (!_networkAlive.expired()) _network->ReportFinished(RewardedVideo);
    }
    Refresh();
}

void AdOverlay::Refresh() {
    const float remaining = std::max(0.0f, _seconds - _elapsed);
    // Rounded up: 1.2 s left reads 2, and 0 appears only when no time is left.
    const int whole = static_cast<int>(std::ceil(remaining));
    if (_countdownText && whole != _shownSeconds) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        _countdownText->text.assign(digits, end);
        _shownSeconds = whole;
    }
    const bool waiting = _type == Interstitial && remaining > 0;
    // Equal means the button is in the wrong state, so SetActive runs only on a change.
    if (_closeButton && _closeButton->activeSelf() == waiting) _closeButton->SetActive(!waiting);
    engine::GameObject* frame = _countdownFrame  ? _countdownFrame.get()
                                : _countdownText ? _countdownText->gameObject()
                                                 : nullptr;
    if (frame && _type == Interstitial && frame->activeSelf() != waiting) frame->SetActive(waiting);
    if (_progressFill) _progressFill->SetFillAmount(_seconds > 0 ? std::min(1.0f, _elapsed / _seconds) : 1.0f);
    if (_finishedLabel && _finishedLabel->activeSelf() != _finished) _finishedLabel->SetActive(_finished);
    if (_animated) _animated->anchoredPosition.x = _animatedX + 60.0f * std::sin(_elapsed * 2.0f);
}

void AdOverlay::Click() {
    if (_begun && !_closed && !_networkAlive.expired()) _network->ReportClicked(_type);
}

void AdOverlay::Close() {
    if (!_begun || _closed) return;
    // The interstitial's close button appears only after its wait; a click before it does nothing.
    if (_type == Interstitial && _elapsed < _seconds) return;
    // Set before Destroy, so OnDestroy finds the ad closed and does not report it again.
    _closed = true;
    RestoreTime();
    if (!_networkAlive.expired()) _network->ReportClosed(_type);
    engine::Destroy(transform()->root()->gameObject());
}

void AdOverlay::RestoreTime() {
    if (!_pausedTime) return;
    _pausedTime = false;
    engine::Time::SetTimeScale(_timeScaleBefore);
}

void AdOverlay::OnDestroy() {
    // Taken away without a close (the run ends): the game's time comes back and the network hears it.
    if (_begun && !_closed) {
        _closed = true;
        RestoreTime();
        if (!_networkAlive.expired()) _network->ReportClosed(_type);
    }
}

} // namespace kits::ads
