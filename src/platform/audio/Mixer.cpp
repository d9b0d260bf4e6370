/*
 * Mixes voices into stereo floats, each from its own cursor. Follow rebuilds the voice list from
 * what the engine plays, keeping the cursors that still fit and starting the others afresh; Render
 * adds up the voices and moves their cursors on. Both work on the same list, so they must not run
 * at the same time.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mixer::Follow(const std::vector<Voice>& playing) {
    std::vector<Playing> next;
    next.reserve(playing.size());
    for (const Voice& wanted : playing) {
        if (!wanted.clip || wanted.clip->length() <= 0.0) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Playing& p) { return p.voice.playId == wanted.playId; });
        if (it == voices_.end() || it->voice.clip != wanted.clip || Drift(*it, wanted) > kMaxDrift) {
            next.push_back(Start(wanted));
            continue;
        }
        // A voice past its end stays silent while the engine, a little behind, still plays it.
        Playing kept = *it;
        // Volume and loop may change in mid-play; the cursor is left alone, so the sound runs on
        // unbroken.
        kept.voice.volume = wanted.volume;
        kept.voice.loop = wanted.loop;
        next.push_back(kept);
    }
    voices_ = std::move(next);
}

Mixer::Playing Mixer::Start(const Voice& voice) {
    return Playing{voice, std::llround(voice.position * kSampleRate)};
}

double Mixer::Drift(const Playing& playing, const Voice& wanted) {
    double apart = std::abs(static_cast<double>(playing.cursor) / kSampleRate - wanted.position);
    if (!wanted.loop) return apart;
    // Looping, the ends of the clip are neighbours.
    double length = wanted.clip->length();
    // In a 2.0 s loop, 1.98 and 0.03 are 1.95 apart one way but only 0.05 across the seam, so the
    // voice is kept.
    apart = std::fmod(apart, length);
    return std::min(apart, length - apart);
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    for (Playing& p : voices_) {
        const AudioClip& clip = *p.voice.clip;
        const auto& samples = clip.samples();
        const int channels = clip.channels();
        const int64_t clipFrames = static_cast<int64_t>(samples.size()) / channels;
        // The clip's length in frames at the mixer's rate: 22050 frames at 22050 Hz give 44100. At
        // least 1, as the cursor is taken modulo this.
        const int64_t loopFrames = std::max<int64_t>(1, clipFrames * kSampleRate / clip.sampleRate());
        for (int i = 0; i < frames; ++i) {
            // Picks the source frame at or before the cursor, without blending: at 22050 Hz,
            // cursors 2 and 3 both give frame 1.
            int64_t index = p.cursor * clip.sampleRate() / kSampleRate;
            if (index >= clipFrames) {
                // The ended voice stays in the list, its cursor at the end, until Follow drops it.
                if (!p.voice.loop) break;
                p.cursor %= loopFrames;
                index = std::min(p.cursor * clip.sampleRate() / kSampleRate, clipFrames - 1);
            }
            const float* frame = &samples[static_cast<size_t>(index) * static_cast<size_t>(channels)];
            float* stereo = out + static_cast<ptrdiff_t>(i) * kChannels;
            stereo[0] += frame[0] * p.voice.volume;
            // A mono clip plays its one channel on both sides.
            stereo[1] += frame[channels > 1 ? 1 : 0] * p.voice.volume;
            ++p.cursor;
        }
    }
    // Clamped after the whole sum: 0.7 and 0.6 make 1.3, which becomes 1.0.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
