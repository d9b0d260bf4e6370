/*
 * Keeps a source's play state in game time: Play starts it at zero under a fresh id, and Advance
 * moves it on until it stops or wraps. The world's Audio service knows the source from its
 * creation to its destruction.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Frame times are floats; an end due up to their rounding is taken (well under one sample).
constexpr double kEndEpsilon = 1e-6;

// Counts from 1, so the 0 of a source that has not played matches no real play.
uint64_t NextPlayId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + name() + ": cannot play while inactive");
        return;
    }
    position_ = 0.0;
    playing_ = clip && clip->length() > 0.0;
    if (playing_) playId_ = NextPlayId();
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::Advance(double seconds) {
    if (!playing_) return;
    position_ += seconds;
    double length = clip ? clip->length() : 0.0;
    if (position_ + kEndEpsilon < length) return;
    if (loop && length > 0.0) {
        // The overshoot is kept: a 2.0 s loop reaching 2.1 s goes on from 0.1 s. An end taken
        // early by the epsilon stays just short of the length here, and the next line makes it the
        // start.
        position_ = std::fmod(position_, length);
        if (length - position_ <= kEndEpsilon) position_ = 0.0;
        return;
    }
    Stop();
}

void AudioSource::OnCreate() { gameObject().world().Service<Audio>().Add(*this); }

void AudioSource::OnDestroy() { gameObject().world().Service<Audio>().Remove(*this); }

}  // namespace engine
