#include "media/pack_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/errors.h"
#include "platform/files.h"

namespace media {

PackSlot PackTable[PackTableSize];

namespace {

// The slots close their files when the program ends.
struct PackTableCloser {
  ~PackTableCloser() {
    for (PackSlot& slot : PackTable) {
      ClosePackSlot(&slot);
    }
  }
} packTableCloser;

// The normalized key is built in a buffer of this size.
constexpr size_t NameBufferSize = 260;

constexpr uint8_t PackSignature[4] = {'F', 'P', 'X', '_'};

// Opens a regular file for reading; a folder or anything else is not a file.
int OpenGameFile(const char* name, off_t* size) {
  const std::string path = plat::MapGamePath(name);
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    return -1;
  }
  struct stat info;
  if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(file);
    return -1;
  }
  *size = info.st_size;
  return file;
}

// Reads exactly `length` bytes at the current position.
bool ReadFully(int file, void* into, size_t length) {
  uint8_t* out = static_cast<uint8_t*>(into);
  while (length > 0) {
    const ssize_t got = ::read(file, out, length);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    out += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

uint32_t LoadLittle32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

uint32_t RotateLeft1(uint32_t value) {
  return value << 1 | value >> 31;
}

}  // namespace

bool OpenPack(const char* name) {
  PackSlot& slot = PackTable[0];
  if (slot.file >= 0) {
    return true;
  }

  off_t fileSize = 0;
  const int file = OpenGameFile(name, &fileSize);
  if (file < 0) {
    LastError = ErrorOpenPackFile;
    return false;
  }

  uint8_t header[8];
  if (!ReadFully(file, header, sizeof(header)) ||
      std::memcmp(header, PackSignature, sizeof(PackSignature)) != 0) {
    ::close(file);
    LastError = ErrorReadPackFile;
    return false;
  }

  // The directory must fit in the file behind the header; a count that does
  // not is a damaged archive, not a request for gigabytes.
  const int32_t count = static_cast<int32_t>(LoadLittle32(header + 4));
  const off_t room = fileSize - off_t(sizeof(header));
  if (count < 0 || off_t(count) * off_t(sizeof(PackEntry)) > room) {
    ::close(file);
    LastError = ErrorReadPackFile;
    return false;
  }

  PackEntry* entries = nullptr;
  if (count > 0) {
    uint8_t* const raw = static_cast<uint8_t*>(std::malloc(size_t(count) * 12));
    if (raw == nullptr || !ReadFully(file, raw, size_t(count) * 12)) {
      std::free(raw);
      ::close(file);
      LastError = ErrorReadPackFile;
      return false;
    }
    // Decode in place: entry i is read from bytes 12i..12i+11 before it is
    // written there.
    entries = reinterpret_cast<PackEntry*>(raw);
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* const record = raw + size_t(i) * 12;
      const PackEntry entry = {LoadLittle32(record), LoadLittle32(record + 4),
                               LoadLittle32(record + 8)};
      entries[i] = entry;
    }
  }

  slot.file = file;
  slot.entryCount = count;
  slot.entries = entries;
  return true;
}

void ClosePackSlot(PackSlot* slot) {
  if (slot->file >= 0) {
    ::close(slot->file);
  }
  std::free(slot->entries);
  slot->file = -1;
  slot->entryCount = 0;
  slot->entries = nullptr;
}

const PackEntry* FindPackEntry(const PackSlot* slot, uint32_t hash) {
  for (int32_t i = 0; i < slot->entryCount; ++i) {
    if (slot->entries[i].hash == hash) {
      return &slot->entries[i];
    }
  }
  return nullptr;
}

bool LoadFileBuffer(FileBuffer* buffer, const char* name) {
  off_t looseSize = 0;
  const int loose = OpenGameFile(name, &looseSize);
  const PackSlot& pack = PackTable[0];

  uint32_t offset = 0;
  uint32_t size = 0;
  int file = loose;
  if (loose >= 0) {
    if (looseSize > off_t(UINT32_MAX)) {
      ::close(loose);
      ReleaseFileBuffer(buffer);
      LastError = ErrorReadFile;
      return false;
    }
    size = static_cast<uint32_t>(looseSize);
  } else {
    // A key part too long to normalize names no entry.
    const char* const slash = std::strchr(name, '/');
    const bool keyFits = slash == nullptr || std::strlen(slash) < NameBufferSize;
    const PackEntry* const entry = keyFits ? FindPackEntry(&pack, PackEntryKey(name)) : nullptr;
    if (entry == nullptr) {
      LastError = ErrorLoadFile;
      return false;
    }
    file = pack.file;
    offset = entry->offset;
    size = entry->size;
    // An entry reaching beyond the end of the archive cannot be read: refuse
    // it before allocating what its size claims.
    struct stat info;
    if (::fstat(file, &info) != 0 || off_t(offset) + off_t(size) > info.st_size ||
        ::lseek(file, off_t(offset), SEEK_SET) != off_t(offset)) {
      ReleaseFileBuffer(buffer);
      LastError = ErrorReadFile;
      return false;
    }
  }

  ReleaseFileBuffer(buffer);
  // One spare byte so that an empty file still gets a buffer of its own.
  uint8_t* const data = static_cast<uint8_t*>(std::malloc(size_t(size) + 1));
  if (data == nullptr) {
    if (loose >= 0) {
      ::close(loose);
    }
    LastError = ErrorAllocateMemory;
    return false;
  }
  // An entry cut short by the end of the file is a read failure: the missing
  // bytes would otherwise be whatever the allocation held.
  if (!ReadFully(file, data, size)) {
    std::free(data);
    if (loose >= 0) {
      ::close(loose);
    }
    LastError = ErrorReadFile;
    return false;
  }
  if (loose >= 0) {
    ::close(loose);
  }
  buffer->offset = offset;
  buffer->size = size;
  buffer->data = data;
  return true;
}

void ReleaseFileBuffer(FileBuffer* buffer) {
  std::free(buffer->data);
  buffer->offset = 0;
  buffer->size = 0;
  buffer->data = nullptr;
}

void NormalizeName(char* name) {
  for (char* c = name; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') {
      *c = static_cast<char>(*c + 32);
    } else if (*c == '/') {
      *c = '\\';
    }
  }
}

uint32_t NameHash(const void* bytes, size_t length) {
  const uint8_t* const in = static_cast<const uint8_t*>(bytes);
  uint32_t r = 0xF4FA8928;
  uint32_t a = 0x37A8470E;
  uint32_t b = 0x7758B42B;

  const auto mix = [&](uint32_t word) {
    r = RotateLeft1(r);
    const uint32_t k = 0x267B0B11 ^ r;
    a ^= word;
    b ^= word;
    const uint32_t m1 = ((k + b) | 0x02040801) & 0xBFEF7FDF;
    const uint32_t m2 = ((k + a) | 0x00804021) & 0x7DFEFBFF;

    const uint64_t pa = uint64_t(a) * m1;
    const uint32_t ha = uint32_t(pa >> 32);
    const uint64_t sa = uint64_t(uint32_t(pa)) + ha + (ha != 0 ? 1 : 0);
    a = uint32_t(sa) + uint32_t(sa >> 32);

    const uint64_t pb = uint64_t(b) * m2;
    const uint32_t hb = uint32_t(pb >> 32);
    const uint64_t tb = uint64_t(uint32_t(pb)) + uint32_t(hb << 1) + (hb >> 31);
    b = uint32_t(tb) + ((tb >> 32) != 0 ? 2 : 0);
  };

  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    mix(LoadLittle32(in + i));
  }
  if (i < length) {
    uint8_t tail[4] = {0, 0, 0, 0};
    std::memcpy(tail, in + i, length - i);
    mix(LoadLittle32(tail));
  }
  mix(0x9BE74448);
  mix(0x66F42C48);
  return b ^ a;
}

uint32_t PackEntryKey(const char* name) {
  const char* const slash = std::strchr(name, '/');
  if (slash == nullptr) {
    return 0;
  }
  const size_t length = std::strlen(slash);
  if (length >= NameBufferSize) {
    return 0;
  }
  char normalized[NameBufferSize];
  std::memcpy(normalized, slash, length + 1);
  NormalizeName(normalized);
  return NameHash(normalized, length);
}

}  // namespace media
