#pragma once
// The game devices' doubles put back as they are when a test program starts,
// so that a test starts from the same devices whatever ran before it in the
// process: every format offered, no failure waiting, a sound device that is
// there at its own format and keeps its buffers, a keyboard that opens.

#include "platform/display_surface.h"
#include "platform/keyboard_device.h"
#include "platform/sound_device.h"

inline void ResetDeviceDoubles() {
  plat::SetDoubleOfferedFormats(plat::FormatBit(plat::SurfaceFormat::Rgb565) |
                                plat::FormatBit(plat::SurfaceFormat::Rgb555) |
                                plat::FormatBit(plat::SurfaceFormat::Xrgb8888));
  plat::FailNextDoubleFullScreen(plat::SurfaceError::None);
  plat::SetSoundDoubleAvailable(true);
  plat::SetSoundDoubleDeviceFormat(22050, 2, true);
  plat::SetSoundDoubleBuffersLost(false);
  plat::SetKeyboardDoubleFails(false);
}
