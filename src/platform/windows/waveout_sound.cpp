// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/waveout_sound.h"

#include <windows.h>
#include <mmsystem.h>

namespace taxameter {

namespace {

// Turns timer ticks into sound: speakerOn opens the device on first use and queues a lead of
// silence, playTick gathers rendered samples in pending_, and submit hands them to waveOut as a
// heap block. No callback is used, so finished blocks are found by polling their headers in
// reclaim. finish lets the queue play out before closing, while close alone cuts it off.
constexpr std::uint32_t sampleRate = 48000;
constexpr std::size_t blockSamples = 240;  // 5 ms
constexpr std::size_t leadBlocks = 8;

HWAVEOUT handleOf(void* device) { return static_cast<HWAVEOUT>(device); }

}  // namespace

struct WaveOutSound::Block {
    WAVEHDR header{};
    std::vector<std::int16_t> samples;
};

WaveOutSound::~WaveOutSound() { close(); }

bool WaveOutSound::open() {
    if (device_ != nullptr) return true;
    // One failed opening is remembered, so later tones stay silent without trying the device
    // again.
    if (failed_) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = sampleRate * 2;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        failed_ = true;
        return false;
    }
    device_ = device;
    wave_.sampleRate = sampleRate;
    return true;
}

void WaveOutSound::close() {
    if (device_ == nullptr) return;
    // The reset marks all queued blocks as done, so reclaim can free every one; waveOutClose would
    // refuse while any were still queued.
    waveOutReset(handleOf(device_));
    reclaim();
    waveOutClose(handleOf(device_));
    device_ = nullptr;
}

// Blocks the device has played are given back.
void WaveOutSound::reclaim() {
    // Stops at the first block still playing, since blocks finish in the order they were
    // submitted.
    while (!blocks_.empty() && (blocks_.front()->header.dwFlags & WHDR_DONE) != 0) {
        Block* block = blocks_.front();
        waveOutUnprepareHeader(handleOf(device_), &block->header, sizeof(WAVEHDR));
        delete block;
        blocks_.erase(blocks_.begin());
    }
}

void WaveOutSound::submit() {
    auto* block = new Block;
    // The swap leaves pending_ empty for the next ticks, even if the device then refuses the block
    // and its samples are dropped.
    block->samples.swap(pending_);
    // The device reads straight from this vector, so block and samples must stay in place until
    // WHDR_DONE is set.
    block->header.lpData = reinterpret_cast<LPSTR>(block->samples.data());
    block->header.dwBufferLength = static_cast<DWORD>(block->samples.size() * sizeof(std::int16_t));
    if (waveOutPrepareHeader(handleOf(device_), &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
        waveOutWrite(handleOf(device_), &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(handleOf(device_), &block->header, sizeof(WAVEHDR));
        delete block;
        return;
    }
    blocks_.push_back(block);
}

std::uint32_t WaveOutSound::queuedSamples() {
    reclaim();
    std::size_t queued = pending_.size();
    for (const Block* block : blocks_) queued += block->samples.size();
    return static_cast<std::uint32_t>(queued);
}

void WaveOutSound::speakerOn() {
    if (!open()) return;
    const std::uint32_t queued = queuedSamples();
    // Tops the queue up to 8 * 240 = 1920 samples, 40 ms: with 480 still queued, 1440 zeros are
    // added.
    if (queued >= leadBlocks * blockSamples) return;
    pending_.insert(pending_.end(), leadBlocks * blockSamples - queued, 0);
    submit();
}

void WaveOutSound::playTick(std::uint16_t divisor) {
    if (device_ == nullptr) return;
    renderTick(wave_, divisor, pending_);
    if (pending_.size() >= blockSamples) {
        reclaim();
        submit();
    }
}

// Resetting drops whatever the device has not played yet: first the rest
// goes out and plays, within its own length and a second more.
void WaveOutSound::finish() {
    if (device_ == nullptr) return;
    if (!pending_.empty()) submit();
    // With 1920 samples queued this allows 40 + 1000 ms, so a stalled device cannot hold up the
    // end for good.
    const ULONGLONG giveUp = GetTickCount64() + queuedSamples() * 1000ULL / sampleRate + 1000;
    while (queuedSamples() > 0 && GetTickCount64() < giveUp) Sleep(5);
    close();
}

}  // namespace taxameter
