#pragma once
// Buffered reading of RIFF files by chunks, shaped after the multimedia file
// calls (open, read, seek, descend into and ascend out of a chunk, and
// direct access to the read buffer). Files are opened by game path.

#include <cstdint>

namespace plat {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// A chunk as descended into. `dataOffset` is the file offset of the chunk's
// data (for "RIFF" and "LIST", of the form type); `size` counts its data.
struct RiffChunk {
  uint32_t id;
  uint32_t size;
  uint32_t formType;
  uint32_t dataOffset;
};

// Result codes of the calls below (0 is success).
inline constexpr uint32_t RiffErrCannotOpen = 257;
inline constexpr uint32_t RiffErrCannotRead = 260;
inline constexpr uint32_t RiffErrCannotSeek = 262;
inline constexpr uint32_t RiffErrChunkNotFound = 265;
inline constexpr uint32_t RiffErrInvalid = 266;

// Descend: search for the chunk of this identifier, or for a "RIFF" chunk of
// this form type; with neither, take the chunk at the current position.
inline constexpr uint32_t RiffFindChunk = 0x10;
inline constexpr uint32_t RiffFindRiff = 0x20;

// Direct access to the read buffer: bytes from `next` up to `endRead` are the
// file's bytes at the current position.
struct RiffBufferInfo {
  const uint8_t* next;
  const uint8_t* endRead;
};

struct RiffFile;

// Null when the file cannot be opened.
RiffFile* RiffOpen(const char* gamePath);
void RiffClose(RiffFile* file);
uint32_t RiffFileSize(const RiffFile* file);
// Bytes read (fewer at the end of the file), or -1 on a read error.
int32_t RiffRead(RiffFile* file, void* destination, int32_t count);
// Moves to an absolute offset; the new offset, or -1.
int64_t RiffSeek(RiffFile* file, int64_t offset);
int64_t RiffTell(const RiffFile* file);

// Reads a chunk header at the current position (searching forward as the
// flags ask, but never beyond the end of `parent` or of the file) and leaves
// the position at the chunk's data (for "RIFF" and "LIST", behind the form
// type).
uint32_t RiffDescend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags);
// Moves to the end of a chunk (padded to an even length).
uint32_t RiffAscend(RiffFile* file, const RiffChunk* chunk);

uint32_t RiffGetInfo(RiffFile* file, RiffBufferInfo* info);
// Gives the buffer back: the current position becomes info->next.
uint32_t RiffSetInfo(RiffFile* file, const RiffBufferInfo* info);
// Refills the buffer from info->next on; at the end of the file next equals
// endRead.
uint32_t RiffAdvance(RiffFile* file, RiffBufferInfo* info);

}  // namespace plat
