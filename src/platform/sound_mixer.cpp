/*
 * Turns the playing buffers into 16-bit output samples. Mix works in chunks of at most
 * OutputFrames, the room in the shared accumulator: it zeroes the sums, lets MixBuffer resample
 * and add each playing buffer, then clamps. ComputeGains sets the target gains, and MixBuffer
 * moves the gains in use towards them. Mix takes no lock itself; under SDL it runs in the audio
 * callback, during which SDL holds the device lock.
 */
#include "platform/sound_device_state.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// A change of gain glides over this many output frames (or fewer), so a
// volume or pan step does not click.
constexpr int32_t GainGlidePerFrame = 65536 / 128;

// Returns a 16.16 gain: 0 gives 65536 and -600 gives 32846, about half. Volume and pan together
// can go below the minimum, which also counts as silent.
int32_t GainOf(int32_t attenuation) {
  if (attenuation <= SoundVolumeMin) {
    return 0;
  }
  return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, attenuation / 2000.0)));
}

int32_t SampleAt(const uint8_t* bytes, uint32_t frame, int channel, int bits, int channels) {
  const uint8_t* at = bytes + static_cast<size_t>(frame) * channels * (bits / 8);
  // Mono data ignores `channel`, so both sides get the same sample.
  if (channels == 2) {
    at += channel * (bits / 8);
  }
  if (bits == 8) {
    // Centres the unsigned byte and widens it to the 16-bit range: 0 becomes -32768 and 255
    // becomes 32512.
    return (static_cast<int32_t>(at[0]) - 128) * 256;
  }
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

// The limit keeps a step from passing its target: from 65400 towards 65536 it lands on 65536, not
// 65912.
int32_t Glide(int32_t current, int32_t target) {
  if (current < target) {
    return std::min(current + GainGlidePerFrame, target);
  }
  return std::max(current - GainGlidePerFrame, target);
}

}  // namespace

void SoundMixer::ComputeGains(SoundBuffer& buffer) {
  // Pan only lowers the far side: volume -500 with pan 1000 gives -1500 on the left and -500 on
  // the right.
  buffer.gainLeft = GainOf(buffer.volume - std::max(buffer.pan, 0));
  buffer.gainRight = GainOf(buffer.volume + std::min(buffer.pan, 0));
  // A silent buffer has nothing to click, so it takes the new gains at once and the next Play
  // starts at them.
  if (!buffer.playing) {
    buffer.mixGainLeft = buffer.gainLeft;
    buffer.mixGainRight = buffer.gainRight;
  }
}

void SoundMixer::MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate) {
  const uint32_t frameCount = buffer.frameCount;
  if (frameCount == 0 || outputRate <= 0) {
    buffer.playing = false;
    return;
  }
  const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
  // Source frames per output frame in 32.32: 11025 Hz into 22050 Hz advances half a frame each
  // time.
  const uint64_t step = (static_cast<uint64_t>(buffer.format.samplesPerSec) << 32) / outputRate;
  const int bits = buffer.format.bitsPerSample;
  const int channels = buffer.format.channels;
  const uint8_t* bytes = buffer.bytes.data();

  for (int i = 0; i < frames; ++i) {
    const uint32_t frame = static_cast<uint32_t>(buffer.position >> 32);
    const int64_t fraction = static_cast<int64_t>((buffer.position >> 16) & 0xFFFF);
    uint32_t nextFrame = frame + 1;
    // The last frame blends into the first when looping and into itself otherwise, so no read goes
    // past the end.
    if (nextFrame >= frameCount) {
      nextFrame = buffer.looping ? 0 : frame;
    }
    buffer.mixGainLeft = Glide(buffer.mixGainLeft, buffer.gainLeft);
    buffer.mixGainRight = Glide(buffer.mixGainRight, buffer.gainRight);
    for (int side = 0; side < 2; ++side) {
      const int32_t s0 = SampleAt(bytes, frame, side, bits, channels);
      const int32_t s1 = SampleAt(bytes, nextFrame, side, bits, channels);
      // Linear interpolation: 100 and 200 at fraction 32768 give 150.
      const int64_t sample = s0 + (((s1 - s0) * fraction) >> 16);
      const int64_t gain = side == 0 ? buffer.mixGainLeft : buffer.mixGainRight;
      accumulator[i * 2 + side] += static_cast<int32_t>((sample * gain) >> 16);
    }
    buffer.position += step;
    if (buffer.position >= end) {
      if (buffer.looping) {
        // A remainder rather than one subtraction, as a step can be longer than a very short
        // buffer; the fraction is kept.
        buffer.position %= end;
      } else {
        // Played once to the end: it stops, rewound for the next Play.
        buffer.playing = false;
        buffer.position = 0;
        return;
      }
    }
  }
}

void SoundMixer::Mix(int16_t* out, int frames) {
  const int channels = sound::Output.channels;
  while (frames > 0) {
    const int chunk = std::min(frames, sound::OutputFrames);
    std::vector<int32_t>& accumulator = sound::Accumulator;
    std::fill(accumulator.begin(), accumulator.begin() + chunk * 2, 0);
    for (SoundBuffer* buffer : sound::MixList) {
      if (buffer->playing) {
        MixBuffer(*buffer, accumulator.data(), chunk, sound::Output.rate);
      }
    }
    for (int i = 0; i < chunk; ++i) {
      // Clamping waits until all buffers are added, so opposite samples can still cancel; 30000 +
      // 10000 comes out as 32767.
      const int32_t left = std::clamp(accumulator[i * 2], -32768, 32767);
      const int32_t right = std::clamp(accumulator[i * 2 + 1], -32768, 32767);
      int16_t* frame = out + static_cast<size_t>(i) * channels;
      if (channels == 1) {
        frame[0] = static_cast<int16_t>((left + right) >> 1);
      } else {
        frame[0] = static_cast<int16_t>(left);
        frame[1] = static_cast<int16_t>(right);
        for (int c = 2; c < channels; ++c) {
          frame[c] = 0;
        }
      }
    }
    out += static_cast<size_t>(chunk) * channels;
    frames -= chunk;
  }
}

}  // namespace plat
