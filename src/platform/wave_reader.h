#pragma once
// Reading a PCM WAV file: open it, find its format and its data, and read the
// data. Both the "fmt " and the "data" chunk are found by their identifier
// inside the RIFF chunk, so other chunks may come before or between them.
// The game's sound slots and the front end's PlaySound both read through it.
//
// A format or data chunk that claims to reach beyond the RIFF chunk or the
// end of the file is rejected before anything is read or allocated for it; a
// RIFF chunk that claims more than the file holds ends with the file.

#include "platform/riff_file.h"
#include "platform/sound_device.h"

#include <cstdint>

namespace plat {

inline constexpr uint32_t WaveOk = 0;
inline constexpr uint32_t WaveErrNoMemory = 0xE000;
inline constexpr uint32_t WaveErrCannotOpen = 0xE100;
inline constexpr uint32_t WaveErrNotWave = 0xE101;      // or a short or incomplete format chunk
inline constexpr uint32_t WaveErrCannotReadFormat = 0xE102;
inline constexpr uint32_t WaveErrDataEndsEarly = 0xE103;
inline constexpr uint32_t WaveErrSeek = 0xFFFFFFFF;

// The format is allocated as the 18 fixed bytes followed by `extraSize`
// extra bytes (WaveFormatExtra).
const uint8_t* WaveFormatExtra(const WaveFormat* format);

// Opens the file and reads its format; on success *file, *format and *riff
// are set, otherwise both pointers are null.
uint32_t WaveOpen(const char* path, RiffFile** file, WaveFormat** format,
                  RiffChunk* riff);
// Finds the data chunk; data->size is the sound's length in bytes.
uint32_t WaveStartData(RiffFile* file, const RiffChunk* riff, RiffChunk* data);
// Reads up to `count` bytes of the data chunk (the bytes left in it are kept
// in data->size). *bytesRead is the count read, 0 on any failure.
uint32_t WaveRead(RiffFile* file, uint32_t count, uint8_t* destination,
                  RiffChunk* data, uint32_t* bytesRead);
// Frees the format and closes the file; both become null.
void WaveClose(RiffFile** file, WaveFormat** format);

}  // namespace plat
