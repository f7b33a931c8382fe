/*
 * Walks a RIFF file to its wave format and sample data. WaveOpen checks the outer chunk and reads
 * the format, WaveStartData finds the data chunk, and WaveRead can then be called repeatedly, with
 * data->size counting down what is left. The calls share one file handle and its position, which
 * the caller keeps until WaveClose. Errors are either WaveErr codes or whatever the Riff call
 * returned.
 */
#include "platform/wave_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace plat {

namespace {

// Covers the fields up to the bits per sample; the extra size after them is read only for formats
// other than PCM.
constexpr uint32_t FormatChunkMinimum = 16;

// Puts the low byte first whatever the machine's own order or alignment: 0x22, 0x56 gives 0x5622,
// which is 22050.
uint16_t Read16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
uint32_t Read32(const uint8_t* bytes) {
  return static_cast<uint32_t>(Read16(bytes)) | (static_cast<uint32_t>(Read16(bytes + 2)) << 16);
}

// The sum is 64-bit because a chunk size near the 32-bit limit would otherwise wrap to a small
// number and pass the bounds checks.
uint64_t ChunkEnd(const RiffChunk& chunk) {
  return static_cast<uint64_t>(chunk.dataOffset) + chunk.size;
}

// Where the RIFF chunk's contents end: a RIFF chunk that claims more than
// the file holds ends with the file (a cut file then fails at its data).
uint64_t RiffContentEnd(RiffFile* file, const RiffChunk& riff) {
  const uint64_t fileSize = RiffFileSize(file);
  return ChunkEnd(riff) < fileSize ? ChunkEnd(riff) : fileSize;
}

// WaveClose skips null pointers, so this serves every failure after the file is open, whether or
// not the format has been allocated yet.
uint32_t FailOpen(uint32_t code, RiffFile** file, WaveFormat** format) {
  WaveClose(file, format);
  return code;
}

}  // namespace

// The offset is sizeof(WaveFormat), including any padding, and must stay the same as the one
// WaveOpen writes the extra bytes at.
const uint8_t* WaveFormatExtra(const WaveFormat* format) {
  return reinterpret_cast<const uint8_t*>(format) + sizeof(WaveFormat);
}

uint32_t WaveOpen(const char* path, RiffFile** file, WaveFormat** format,
                  RiffChunk* riff) {
  *format = nullptr;
  *file = RiffOpen(path);
  if (*file == nullptr) {
    return WaveErrCannotOpen;
  }

  uint32_t result = RiffDescend(*file, riff, nullptr, 0);
  if (result != 0) {
    return FailOpen(result, file, format);
  }
  if (riff->id != FourCC('R', 'I', 'F', 'F') || riff->formType != FourCC('W', 'A', 'V', 'E')) {
    return FailOpen(WaveErrNotWave, file, format);
  }

  RiffChunk formatChunk{};
  formatChunk.id = FourCC('f', 'm', 't', ' ');
  result = RiffDescend(*file, &formatChunk, riff, RiffFindChunk);
  if (result != 0) {
    return FailOpen(result, file, format);
  }
  // Both ends are checked: too short a chunk lacks the fixed fields, and one reaching past the
  // RIFF contents cannot be whole.
  if (formatChunk.size < FormatChunkMinimum || ChunkEnd(formatChunk) > RiffContentEnd(*file, *riff)) {
    return FailOpen(WaveErrNotWave, file, format);
  }

  uint8_t fixed[FormatChunkMinimum];
  if (RiffRead(*file, fixed, sizeof(fixed)) != static_cast<int32_t>(sizeof(fixed))) {
    return FailOpen(WaveErrCannotReadFormat, file, format);
  }
  const uint16_t formatTag = Read16(fixed);
  uint16_t extraSize = 0;
  // For PCM the extra size stays 0, and whatever follows the fixed fields in the chunk is not
  // read.
  if (formatTag != WaveFormatPcm) {
    uint8_t extraField[2];
    if (RiffRead(*file, extraField, sizeof(extraField)) != static_cast<int32_t>(sizeof(extraField))) {
      return FailOpen(WaveErrCannotReadFormat, file, format);
    }
    // With 32 extra bytes, for example, the chunk must hold at least 16 + 2 + 32 = 50 bytes.
    extraSize = Read16(extraField);
    // The extra bytes must lie inside the format chunk.
    if (FormatChunkMinimum + 2u + extraSize > formatChunk.size) {
      return FailOpen(WaveErrNotWave, file, format);
    }
  }

  // One block holds the format and its extra bytes, so the single free in WaveClose releases both.
  void* block = std::malloc(sizeof(WaveFormat) + extraSize);
  if (block == nullptr) {
    return FailOpen(WaveErrNoMemory, file, format);
  }
  *format = new (block) WaveFormat{};
  (*format)->formatTag = formatTag;
  (*format)->channels = Read16(fixed + 2);
  (*format)->samplesPerSec = Read32(fixed + 4);
  (*format)->avgBytesPerSec = Read32(fixed + 8);
  (*format)->blockAlign = Read16(fixed + 12);
  (*format)->bitsPerSample = Read16(fixed + 14);
  (*format)->extraSize = extraSize;
  if (extraSize > 0) {
    uint8_t* extra = static_cast<uint8_t*>(block) + sizeof(WaveFormat);
    if (RiffRead(*file, extra, extraSize) != extraSize) {
      return FailOpen(WaveErrNotWave, file, format);
    }
  }

  result = RiffAscend(*file, &formatChunk);
  if (result != 0) {
    return FailOpen(result, file, format);
  }
  return WaveOk;
}

uint32_t WaveStartData(RiffFile* file, const RiffChunk* riff, RiffChunk* data) {
  // Goes back to the first chunk after the 4-byte form type, so the data is found even when it
  // comes before the format, and a second call starts the sound over.
  if (RiffSeek(file, static_cast<int64_t>(riff->dataOffset) + 4) < 0) {
    return WaveErrSeek;
  }
  data->id = FourCC('d', 'a', 't', 'a');
  const uint32_t result = RiffDescend(file, data, riff, RiffFindChunk);
  if (result != 0) {
    return result;
  }
  // The sound is made as long as the chunk says: it must all be there.
  if (ChunkEnd(*data) > RiffContentEnd(file, *riff)) {
    return WaveErrDataEndsEarly;
  }
  return WaveOk;
}

uint32_t WaveRead(RiffFile* file, uint32_t count, uint8_t* destination,
                  RiffChunk* data, uint32_t* bytesRead) {
  *bytesRead = 0;
  RiffBufferInfo info{};
  uint32_t result = RiffGetInfo(file, &info);
  if (result != 0) {
    return result;
  }
  // With 500 bytes left, a request for 4096 reads 500. The count comes off data->size before the
  // copying, so a read that fails has used it up too.
  if (count > data->size) {
    count = data->size;
  }
  data->size -= count;

  uint32_t done = 0;
  while (done < count) {
    if (info.next == info.endRead) {
      result = RiffAdvance(file, &info);
      if (result != 0) {
        break;
      }
      // Still nothing after an advance means the file has run out before the chunk did.
      if (info.next == info.endRead) {
        result = WaveErrDataEndsEarly;
        break;
      }
    }
    const uint32_t available = static_cast<uint32_t>(info.endRead - info.next);
    // Takes the smaller of what is buffered and what is still wanted, so the copy stays inside
    // both the file's buffer and the destination.
    const uint32_t take = available < count - done ? available : count - done;
    std::memcpy(destination + done, info.next, take);
    info.next += take;
    done += take;
  }

  // `info` is a local copy of the read position, so it is handed back even after a failure. The
  // first error is the one returned.
  const uint32_t giveBack = RiffSetInfo(file, &info);
  if (result == 0) {
    result = giveBack;
  }
  if (result == 0) {
    *bytesRead = count;
  }
  return result;
}

void WaveClose(RiffFile** file, WaveFormat** format) {
  if (*format != nullptr) {
    std::free(*format);
    *format = nullptr;
  }
  if (*file != nullptr) {
    RiffClose(*file);
    *file = nullptr;
  }
}

}  // namespace plat
