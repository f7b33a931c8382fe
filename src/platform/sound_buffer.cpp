/*
 * Sound buffers are made, controlled and destroyed here, while SoundMixer computes their gains and
 * fades. A new buffer goes into MixList, and CreateSoundBuffer also enters it in Device.buffers,
 * so a release has to take it out of both. Playback state changes under MixerLock. Play marks the
 * buffer as playing and then wakes the output, which may be resting.
 */
#include "platform/sound_device_state.h"

#include <algorithm>
#include <new>

namespace plat {

namespace sound {

// An accepted blockAlign is 1, 2 or 4 (stereo at 16 bits: 2 * 16 / 8 = 4), so later divisions by
// it never meet zero.
bool ValidFormat(const WaveFormat& format) {
  return format.formatTag == WaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8 &&
         format.samplesPerSec >= 100 && format.samplesPerSec <= 200000;
}

void RemoveFromMixList(SoundBuffer* buffer) {
  MixerLock lock;
  MixList.erase(std::remove(MixList.begin(), MixList.end(), buffer), MixList.end());
}

}  // namespace sound

using sound::MixerLock;

bool SoundBuffer::Play(uint32_t flags) {
  {
    MixerLock lock;
    if (fading && !playing && position == stoppedAt) {
      // Going on from where it stopped while its fade still sounds: it comes
      // back in as the fade goes out.
      mixGainLeft = 0;
      mixGainRight = 0;
    }
    playing = true;
    looping = (flags & SoundPlayLooping) != 0;
  }
  // Called after the braces have let go of the mixer lock. Its result is not passed on: Play
  // returns true even when no output could be woken.
  sound::WakeOutput();
  return true;
}

bool SoundBuffer::Stop() {
  MixerLock lock;
  SoundMixer::StopWithFade(*this);
  return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset) {
  MixerLock lock;
  if (offset > bytes.size()) {
    return false;
  }
  // The high 32 bits hold the whole frame and the low 32 the fraction. With a blockAlign of 4,
  // offset 10 becomes frame 2, which GetCurrentPosition reports as 8. An offset equal to the size
  // passes the check above and goes back to 0.
  position = static_cast<uint64_t>(offset / format.blockAlign) << 32;
  if (position >= static_cast<uint64_t>(frameCount) << 32) {
    position = 0;
  }
  return true;
}

uint32_t SoundBuffer::GetCurrentPosition() const {
  MixerLock lock;
  return static_cast<uint32_t>(position >> 32) * format.blockAlign;
}

bool SoundBuffer::SetVolume(int32_t value) {
  if ((caps & SoundCapsCtrlVolume) == 0 || value < SoundVolumeMin || value > SoundVolumeMax) {
    return false;
  }
  MixerLock lock;
  volume = value;
  SoundMixer::ComputeGains(*this);
  return true;
}

int32_t SoundBuffer::GetVolume() const { return volume; }

bool SoundBuffer::SetPan(int32_t value) {
  if ((caps & SoundCapsCtrlPan) == 0 || value < SoundPanLeft || value > SoundPanRight) {
    return false;
  }
  MixerLock lock;
  pan = value;
  SoundMixer::ComputeGains(*this);
  return true;
}

int32_t SoundBuffer::GetPan() const { return pan; }

bool SoundBuffer::IsPlaying() const {
  MixerLock lock;
  return playing;
}

bool SoundBuffer::IsLooping() const {
  MixerLock lock;
  return looping;
}

SoundLockResult SoundBuffer::Lock(uint8_t** data, uint32_t* length) {
  *data = nullptr;
  *length = 0;
  // The caller gets a null pointer and no length until Restore clears the flag; Restore does not
  // touch the bytes.
  if (lost) {
    return SoundLockResult::BufferLost;
  }
  *data = bytes.data();
  *length = static_cast<uint32_t>(bytes.size());
  return SoundLockResult::Ok;
}

void SoundBuffer::Unlock() {}

bool SoundBuffer::Restore() {
  lost = false;
  return true;
}

SoundBuffer* SoundMixer::MakeBuffer(const WaveFormat& format, uint32_t size, uint32_t caps) {
  if (!sound::ValidFormat(format) || size < SoundBufferSizeMin || size > SoundBufferSizeMax) {
    return nullptr;
  }
  SoundBuffer* buffer = new (std::nothrow) SoundBuffer;
  if (buffer == nullptr) {
    return nullptr;
  }
  try {
    // Silence is the middle value 0x80 for unsigned 8-bit samples and zero for signed 16-bit ones.
    buffer->bytes.assign(size, format.bitsPerSample == 8 ? 0x80 : 0x00);
  } catch (const std::bad_alloc&) {
    delete buffer;
    return nullptr;
  }
  buffer->format = format;
  buffer->caps = caps;
  // Bytes left over after the last whole frame are not counted: 10 bytes at a blockAlign of 4 make
  // 2 frames.
  buffer->frameCount = size / format.blockAlign;
  buffer->lost = sound::Double.on && sound::Double.buffersLost;
  ComputeGains(*buffer);
  // The buffer joins the list last, so a mixer walking it under this lock meets a finished one.
  MixerLock lock;
  sound::MixList.push_back(buffer);
  return buffer;
}

SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t size, uint32_t caps) {
  if (!sound::Device.exists) {
    return nullptr;
  }
  SoundBuffer* buffer = SoundMixer::MakeBuffer(format, size, caps);
  if (buffer != nullptr) {
    sound::Device.buffers.push_back(buffer);
  }
  return buffer;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) {
    return;
  }
  // Must come before the delete, or the mix list would still point at freed memory.
  sound::RemoveFromMixList(buffer);
  sound::Device.buffers.erase(
      std::remove(sound::Device.buffers.begin(), sound::Device.buffers.end(), buffer),
      sound::Device.buffers.end());
  delete buffer;
}

}  // namespace plat
