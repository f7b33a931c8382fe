#pragma once
// The pack archive: a flat list of files found by a 32-bit hash of their
// name. The archive stores no names, only hashes, offsets and sizes.
//
// Layout (little-endian): "FPX_", int32 N, N directory entries of 12 bytes
// (hash, offset, size), then the contents at the offsets the directory gives.
//
// LoadFileBuffer looks on disk first and falls back to the open pack, so a
// loose file of the same path overrides the packed one. In the pack, the part
// of a name from its first '/' on is the entry's key: "Dat\Image/logo.jpg" is
// found under the hash of "\logo.jpg".

#include <cstddef>
#include <cstdint>

namespace media {

struct PackEntry {
  uint32_t hash;
  uint32_t offset;  // from the start of the archive; never 0
  uint32_t size;
};

struct PackSlot {
  int file = -1;  // descriptor; -1 when closed
  int32_t entryCount = 0;
  PackEntry* entries = nullptr;  // owned
};

struct FileBuffer {
  uint32_t offset = 0;  // 0: the bytes came from a loose file
  uint32_t size = 0;
  uint8_t* data = nullptr;  // owned
};

constexpr int PackTableSize = 32;

// Only the first slot is ever opened or searched.
extern PackSlot PackTable[PackTableSize];

// Opens the archive into the first slot; true at once when that slot is
// already open, whatever the name.
bool OpenPack(const char* name);
void ClosePackSlot(PackSlot* slot);

// The first entry of the slot's directory with this hash, or null.
const PackEntry* FindPackEntry(const PackSlot* slot, uint32_t hash);

// Reads a file into the buffer, from disk or else from the first pack. Loading
// into a loaded buffer replaces its data.
bool LoadFileBuffer(FileBuffer* buffer, const char* name);
void ReleaseFileBuffer(FileBuffer* buffer);

// Lower-cases 'A'..'Z' and turns '/' into '\' in place; every other byte stays.
void NormalizeName(char* name);

uint32_t NameHash(const void* bytes, size_t length);

// The key a name is packed under: NameHash of the normalized part from the
// first '/'; 0 for a name without '/' (and for a part too long to normalize).
uint32_t PackEntryKey(const char* name);

}  // namespace media
