#include "platform/sound_device_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// The limiter: ahead of a sum that would pass the ceiling the gain falls at
// most this much a frame (a full fall in about 2 ms), and comes back by this
// much a frame once the sum is under it again (half the range in 150 ms).
constexpr float LimiterAttackPerFrame = 1.0f / 44;
constexpr float LimiterReleasePerFrame = 0.5f / 3300;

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

int32_t Glide(int32_t current, int32_t target, int32_t step) {
  if (current < target) {
    return std::min(current + step, target);
  }
  return std::max(current - step, target);
}

// The moving part of a sound being mixed: where it is and how loud, the
// gains gliding to their targets by at most a step a frame.
struct Voice {
  uint64_t& position;
  bool looping;
  int32_t& gainLeft;
  int32_t& gainRight;
  int32_t targetLeft;
  int32_t targetRight;
  int32_t stepLeft;
  int32_t stepRight;
};

// A sound's samples as the mixer reads them.
struct Samples {
  const uint8_t* bytes;
  uint32_t frameCount;
  const WaveFormat& format;
};

// Adds up to `frames` frames of the samples from the voice's position; the
// frames mixed, fewer when a sound played once reaches its end (the position
// is then 0).
int MixVoice(const Samples& samples, Voice voice, int32_t* accumulator, int frames, int outputRate) {
  const uint32_t frameCount = samples.frameCount;
  const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
  const uint64_t step = (static_cast<uint64_t>(samples.format.samplesPerSec) << 32) / outputRate;
  const int bits = samples.format.bitsPerSample;
  const int channels = samples.format.channels;
  const uint8_t* bytes = samples.bytes;

  // Kept in locals while mixing: the accumulator's stores cannot touch them.
  uint64_t position = voice.position;
  int32_t gainLeft = voice.gainLeft, gainRight = voice.gainRight;
  int mixed = frames;
  for (int i = 0; i < frames; ++i) {
    const uint32_t frame = static_cast<uint32_t>(position >> 32);
    const int64_t fraction = static_cast<int64_t>((position >> 16) & 0xFFFF);
    uint32_t nextFrame = frame + 1;
    if (nextFrame >= frameCount) {
      nextFrame = voice.looping ? 0 : frame;
    }
    gainLeft = Glide(gainLeft, voice.targetLeft, voice.stepLeft);
    gainRight = Glide(gainRight, voice.targetRight, voice.stepRight);
    for (int side = 0; side < 2; ++side) {
      const int32_t s0 = SampleAt(bytes, frame, side, bits, channels);
      const int32_t s1 = SampleAt(bytes, nextFrame, side, bits, channels);
      const int64_t sample = s0 + (((s1 - s0) * fraction) >> 16);
      const int64_t gain = side == 0 ? gainLeft : gainRight;
      accumulator[i * 2 + side] += static_cast<int32_t>((sample * gain) >> 16);
    }
    position += step;
    if (position >= end) {
      if (voice.looping) {
        position %= end;
      } else {
        position = 0;
        mixed = i + 1;
        break;
      }
    }
  }
  voice.position = position;
  voice.gainLeft = gainLeft;
  voice.gainRight = gainRight;
  return mixed;
}

int32_t GlideStep(int outputRate) {
  const int frames = sound::FadeFrames(outputRate);
  return (65536 + frames - 1) / frames;
}

void PutFrame(int16_t* frame, int32_t left, int32_t right, int channels) {
  left = std::clamp(left, -32768, 32767);
  right = std::clamp(right, -32768, 32767);
  if (channels == 1) {
    frame[0] = static_cast<int16_t>((left + right) >> 1);
    return;
  }
  frame[0] = static_cast<int16_t>(left);
  frame[1] = static_cast<int16_t>(right);
  for (int c = 2; c < channels; ++c) {
    frame[c] = 0;
  }
}

// The accumulated sum into 16-bit output frames. Under the ceiling every
// sample passes as it is; ahead of a sum that would pass it the gain eases
// down, and afterwards slowly back up.
void WriteOutput(const int32_t* accumulator, int16_t* out, int frames, int channels) {
  int32_t peak = 0;
  for (int i = 0; i < frames * 2; ++i) {
    peak = std::max(peak, std::abs(accumulator[i]));
  }
  if (peak <= sound::MixCeiling && sound::LimiterGain >= 1.0f) {
    for (int i = 0; i < frames; ++i) {
      PutFrame(out + static_cast<size_t>(i) * channels, accumulator[i * 2], accumulator[i * 2 + 1], channels);
    }
    return;
  }
  // What each frame needs, lowered ahead of time as far back as the fall
  // takes, then the slow way back up from where the last frame left it.
  std::vector<float>& gains = sound::LimiterGains;
  float next = 1.0f;
  for (int i = frames - 1; i >= 0; --i) {
    const int32_t loudest = std::max(std::abs(accumulator[i * 2]), std::abs(accumulator[i * 2 + 1]));
    const float need = loudest > sound::MixCeiling ? static_cast<float>(sound::MixCeiling) / loudest : 1.0f;
    next = std::min(need, next + LimiterAttackPerFrame);
    gains[i] = next;
  }
  float gain = sound::LimiterGain;
  for (int i = 0; i < frames; ++i) {
    gain = std::min(gains[i], gain + LimiterReleasePerFrame);
    int32_t left = accumulator[i * 2];
    int32_t right = accumulator[i * 2 + 1];
    if (gain < 1.0f) {
      left = static_cast<int32_t>(std::lround(static_cast<float>(left) * gain));
      right = static_cast<int32_t>(std::lround(static_cast<float>(right) * gain));
    }
    PutFrame(out + static_cast<size_t>(i) * channels, left, right, channels);
  }
  sound::LimiterGain = std::min(1.0f, gain);
}

}  // namespace

namespace sound {

int FadeFrames(int outputRate) { return std::max(1, outputRate * FadeTenThousandths / 10000); }

}  // namespace sound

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

void SoundMixer::StopWithFade(SoundBuffer& buffer) {
  buffer.stoppedAt = buffer.position;
  if (!buffer.playing) {
    return;
  }
  buffer.playing = false;
  const int frames = sound::FadeFrames(sound::Output.rate > 0 ? sound::Output.rate : sound::DefaultRate);
  buffer.fading = true;
  buffer.fadeLooping = buffer.looping;
  buffer.fadePosition = buffer.position;
  buffer.fadeGainLeft = buffer.mixGainLeft;
  buffer.fadeGainRight = buffer.mixGainRight;
  buffer.fadeStepLeft = std::max(1, (buffer.mixGainLeft + frames - 1) / frames);
  buffer.fadeStepRight = std::max(1, (buffer.mixGainRight + frames - 1) / frames);
}

bool SoundMixer::Fading(const SoundBuffer& buffer) { return buffer.fading; }

void SoundMixer::MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate) {
  if (buffer.frameCount == 0 || outputRate <= 0) {
    buffer.playing = false;
    return;
  }
  const int32_t step = GlideStep(outputRate);
  const Voice voice{buffer.position, buffer.looping, buffer.mixGainLeft, buffer.mixGainRight,
                    buffer.gainLeft, buffer.gainRight, step,             step};
  const Samples samples{buffer.bytes.data(), buffer.frameCount, buffer.format};
  if (MixVoice(samples, voice, accumulator, frames, outputRate) < frames) {
    // Played once to the end: it stops, rewound for the next Play.
    buffer.playing = false;
  }
}

void SoundMixer::MixFadeOut(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate) {
  if (buffer.frameCount == 0 || outputRate <= 0) {
    buffer.fading = false;
    return;
  }
  const Voice voice{buffer.fadePosition, buffer.fadeLooping, buffer.fadeGainLeft, buffer.fadeGainRight, 0, 0,
                    buffer.fadeStepLeft, buffer.fadeStepRight};
  const int quiet = [&] {
    // Only as far as the fade goes: the frames until both gains are 0.
    const int32_t loudest = std::max(buffer.fadeGainLeft, buffer.fadeGainRight);
    const int32_t slowest = std::max(1, std::min(buffer.fadeStepLeft, buffer.fadeStepRight));
    return static_cast<int>(std::min<int64_t>(frames, (loudest + slowest - 1) / slowest));
  }();
  const Samples samples{buffer.bytes.data(), buffer.frameCount, buffer.format};
  const int mixed = MixVoice(samples, voice, accumulator, quiet, outputRate);
  if (mixed < quiet || (buffer.fadeGainLeft == 0 && buffer.fadeGainRight == 0)) {
    buffer.fading = false;
  }
}

void SoundMixer::Mix(int16_t* out, int frames) {
  const int channels = sound::Output.channels;
  const int rate = sound::Output.rate;
  while (frames > 0) {
    const int chunk = std::min(frames, sound::OutputFrames);
    std::vector<int32_t>& accumulator = sound::Accumulator;
    std::fill(accumulator.begin(), accumulator.begin() + chunk * 2, 0);
    bool sounding = false;
    for (SoundBuffer* buffer : sound::MixList) {
      if (buffer->fading) {
        MixFadeOut(*buffer, accumulator.data(), chunk, rate);
        sounding = true;
      }
      if (buffer->playing) {
        MixBuffer(*buffer, accumulator.data(), chunk, rate);
        sounding = true;
      }
    }
    WriteOutput(accumulator.data(), out, chunk, channels);
    if (sounding) {
      sound::SilentFrames = 0;
    } else {
      sound::SilentFrames += chunk;
    }
    out += static_cast<size_t>(chunk) * channels;
    frames -= chunk;
  }
}

}  // namespace plat
