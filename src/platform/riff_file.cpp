/*
 * Reads RIFF files chunk by chunk through a buffer of its own. RiffOpen makes the handle that
 * RiffClose frees; RiffDescend reads headers until one fits and stops inside that chunk, and
 * RiffAscend moves past it. Reads and seeks share one logical position, bufferStart + next, which
 * the stream's own position need not match, as Refill seeks before it reads. RiffGetInfo,
 * RiffSetInfo and RiffAdvance let a caller consume the buffer directly.
 */
#include "platform/riff_file.h"

#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace plat {

namespace {
constexpr size_t RiffBufferSize = 8192;
constexpr uint32_t RiffId = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t ListId = FourCC('L', 'I', 'S', 'T');
}  // namespace

// Bytes 0 to end of the buffer mirror the file from bufferStart on, and next <= end holds
// throughout. When next equals end, the buffer is used up and the next read refills it.
struct RiffFile {
  FILE* stream = nullptr;
  uint32_t fileSize = 0;
  uint8_t buffer[RiffBufferSize];
  int64_t bufferStart = 0;  // file offset of buffer[0]
  size_t next = 0;
  size_t end = 0;
};

namespace {

// Reads the buffer full from bufferStart + next on.
bool Refill(RiffFile* file) {
  // The start moves to the current position before the buffer is emptied, so RiffTell gives the
  // same answer even if the seek or read then fails.
  file->bufferStart += static_cast<int64_t>(file->next);
  file->next = 0;
  file->end = 0;
  if (std::fseek(file->stream, static_cast<long>(file->bufferStart), SEEK_SET) != 0) {
    return false;
  }
  file->end = std::fread(file->buffer, 1, RiffBufferSize, file->stream);
  // A short read at the end of the file is no error; end == 0 reports that nothing was left.
  return !std::ferror(file->stream);
}

uint32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadExactly(RiffFile* file, void* destination, int32_t count) {
  // Both a short read and the -1 of a failed one miss count, so either counts as failure.
  return RiffRead(file, destination, count) == count;
}

uint32_t ReadChunkHeader(RiffFile* file, RiffChunk* chunk) {
  uint8_t header[8];
  if (!ReadExactly(file, header, sizeof(header))) {
    return RiffErrChunkNotFound;
  }
  chunk->id = LittleEndian32(header);
  chunk->size = LittleEndian32(header + 4);
  chunk->formType = 0;
  // Taken before the form type is read, because the chunk's size includes those four bytes.
  chunk->dataOffset = static_cast<uint32_t>(RiffTell(file));
  if (chunk->id == RiffId || chunk->id == ListId) {
    uint8_t form[4];
    if (!ReadExactly(file, form, sizeof(form))) {
      return RiffErrChunkNotFound;
    }
    chunk->formType = LittleEndian32(form);
  }
  return 0;
}

}  // namespace

RiffFile* RiffOpen(const char* gamePath) {
  if (gamePath == nullptr) {
    return nullptr;
  }
  const std::string hostPath = MapGamePath(gamePath);
  FILE* stream = std::fopen(hostPath.c_str(), "rb");
  if (stream == nullptr) {
    return nullptr;
  }
  struct stat info {};
  // The size limit keeps offsets within what RiffSeek accepts, and a regular file is required
  // because Refill has to seek.
  if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0x7FFFFFFF) {
    std::fclose(stream);
    return nullptr;
  }
  RiffFile* file = new RiffFile;
  file->stream = stream;
  file->fileSize = static_cast<uint32_t>(info.st_size);
  return file;
}

void RiffClose(RiffFile* file) {
  if (file == nullptr) {
    return;
  }
  std::fclose(file->stream);
  delete file;
}

uint32_t RiffFileSize(const RiffFile* file) { return file->fileSize; }

int64_t RiffTell(const RiffFile* file) {
  return file->bufferStart + static_cast<int64_t>(file->next);
}

int32_t RiffRead(RiffFile* file, void* destination, int32_t count) {
  if (count < 0) {
    return -1;
  }
  uint8_t* out = static_cast<uint8_t*>(destination);
  int32_t done = 0;
  while (done < count) {
    if (file->next == file->end) {
      if (!Refill(file)) {
        // Bytes copied by earlier rounds stay in the destination, but their number is not
        // reported.
        return -1;
      }
      if (file->end == 0) {
        break;
      }
    }
    const size_t take = std::min(file->end - file->next, static_cast<size_t>(count - done));
    std::memcpy(out + done, file->buffer + file->next, take);
    file->next += take;
    done += static_cast<int32_t>(take);
  }
  return done;
}

int64_t RiffSeek(RiffFile* file, int64_t offset) {
  if (offset < 0 || offset > 0x7FFFFFFF) {
    return -1;
  }
  // A target inside the buffer, its end included, just moves next. Any other empties the buffer
  // and leaves the file alone until the next read, so seeking past the end succeeds and the read
  // then returns 0.
  if (offset >= file->bufferStart && offset <= file->bufferStart + static_cast<int64_t>(file->end)) {
    file->next = static_cast<size_t>(offset - file->bufferStart);
  } else {
    file->bufferStart = offset;
    file->next = 0;
    file->end = 0;
  }
  return offset;
}

uint32_t RiffDescend(RiffFile* file, RiffChunk* chunk, const RiffChunk* parent, uint32_t flags) {
  int64_t limit = file->fileSize;
  if (parent != nullptr) {
    // The smaller bound wins, so a parent whose size runs past the file cannot widen the search.
    limit = std::min<int64_t>(limit, static_cast<int64_t>(parent->dataOffset) + parent->size);
  }
  // Saved first, because ReadChunkHeader overwrites the caller's chunk on each pass.
  const uint32_t wantedId = chunk->id;
  const uint32_t wantedForm = chunk->formType;
  for (;;) {
    if (RiffTell(file) + 8 > limit) {
      return RiffErrChunkNotFound;
    }
    const uint32_t result = ReadChunkHeader(file, chunk);
    if (result != 0) {
      return result;
    }
    bool found = true;
    // RiffFindChunk takes precedence when both flags are set; with neither, the next chunk is
    // accepted whatever it is.
    if ((flags & RiffFindChunk) != 0) {
      found = chunk->id == wantedId;
    } else if ((flags & RiffFindRiff) != 0) {
      found = chunk->id == RiffId && chunk->formType == wantedForm;
    }
    if (found) {
      return 0;
    }
    // Skip the chunk, with its pad byte.
    const int64_t skipTo = static_cast<int64_t>(chunk->dataOffset) + chunk->size + (chunk->size & 1);
    if (skipTo > limit || RiffSeek(file, skipTo) < 0) {
      return RiffErrChunkNotFound;
    }
  }
}

uint32_t RiffAscend(RiffFile* file, const RiffChunk* chunk) {
  // Counted from dataOffset, so it does not matter how much of the chunk was read. Data at 20 with
  // size 5 ends at 25, and the pad byte makes it 26.
  const int64_t end = static_cast<int64_t>(chunk->dataOffset) + chunk->size + (chunk->size & 1);
  if (RiffSeek(file, end) < 0) {
    return RiffErrCannotSeek;
  }
  return 0;
}

uint32_t RiffGetInfo(RiffFile* file, RiffBufferInfo* info) {
  // These point into the handle's own buffer, so a later refill replaces the bytes behind them.
  info->next = file->buffer + file->next;
  info->endRead = file->buffer + file->end;
  return 0;
}

uint32_t RiffSetInfo(RiffFile* file, const RiffBufferInfo* info) {
  // Only next is taken back, and it must lie within the filled part; equal to the end means that
  // everything was consumed.
  if (info->next < file->buffer || info->next > file->buffer + file->end) {
    return RiffErrInvalid;
  }
  file->next = static_cast<size_t>(info->next - file->buffer);
  return 0;
}

uint32_t RiffAdvance(RiffFile* file, RiffBufferInfo* info) {
  // The caller's progress must be stored before Refill, which continues from next; unconsumed
  // bytes are read again at the front of the buffer. At the end of the file the result is still 0,
  // with next equal to endRead.
  const uint32_t result = RiffSetInfo(file, info);
  if (result != 0) {
    return result;
  }
  if (!Refill(file)) {
    return RiffErrCannotRead;
  }
  return RiffGetInfo(file, info);
}

}  // namespace plat
