// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_audio.h"

#include <SDL2/SDL.h>

#include "platform/posix/quiet_stderr.h"

namespace taxameter {

namespace {

constexpr int sampleRate = 48000;
// 20 ms a buffer: a whole number of milliseconds, so that drivers that pace
// themselves in milliseconds (the disk driver) keep the exact rate.
constexpr Uint16 bufferSamples = 960;
// Two buffers ahead absorb the player thread's wake-up jitter; a tone that
// ran dry in the middle would have a gap.
constexpr Uint32 leadBuffers = 2;

}  // namespace

SdlAudio::~SdlAudio() {
    // After SDL_Quit the device is gone already.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) close();
}

bool SdlAudio::open() {
    if (device_ != 0) return true;
    if (failed_) return false;
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    wanted.samples = bufferSamples;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the device's format if it must.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = true;
        return false;
    }
    wave_.sampleRate = static_cast<std::uint32_t>(obtained.freq);
    leadSamples_ = leadBuffers * obtained.samples;
    bufferMilliseconds_ = static_cast<std::uint32_t>(obtained.samples) * 1000 / static_cast<std::uint32_t>(obtained.freq) + 1;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (device_ == 0) return;
    const QuietStandardError quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void SdlAudio::speakerOn() {
    if (!open()) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
    if (queued >= leadSamples_) return;
    samples_.assign(leadSamples_ - queued, 0);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

void SdlAudio::playTick(std::uint16_t divisor) {
    if (device_ == 0) return;
    samples_.clear();
    renderTick(wave_, divisor, samples_);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

// Closing drops whatever the device has not played yet, so first the queue
// runs empty, then the buffer the device took last has its time.
void SdlAudio::finish() {
    if (device_ == 0) return;
    const Uint32 queuedMilliseconds =
        SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t) * 1000 / wave_.sampleRate;
    // A device that stopped playing must not hold the program's end.
    const Uint64 giveUp = SDL_GetTicks64() + queuedMilliseconds + 1000;
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks64() < giveUp) SDL_Delay(5);
    SDL_Delay(2 * bufferMilliseconds_);
    close();
}

}  // namespace taxameter
