/*
 * Lays out a whole pack archive in memory, then puts it on disk. BuildPack goes over the files
 * twice: the first pass checks names and keys and adds up the size, the second fills in the
 * directory and contents. `archive` stays untouched until the checks have passed. WritePack builds
 * before it opens a file, so rejected input leaves the disk alone.
 */
#include "pack_writer.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "media/pack_archive.h"

namespace {

void StoreLittle32(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
  at[2] = uint8_t(value >> 16);
  at[3] = uint8_t(value >> 24);
}

// The part of a name the key is made from must fit the game's name buffer.
bool KeyPartFits(const std::string& name) {
  const size_t slash = name.find('/');
  // Counts the slash itself: "Dat\Image/logo.jpg" measures 18 - 9 = 9. A name without a slash
  // passes at any length.
  return slash == std::string::npos || name.size() - slash < 260;
}

}  // namespace

bool BuildPack(const std::vector<PackFile>& files, std::vector<uint8_t>* archive, std::string* error) {
  std::map<uint32_t, const std::string*> keys;
  uint64_t total = 8 + 12 * uint64_t(files.size());
  for (const PackFile& file : files) {
    // The key is taken from c_str(), which would end at an embedded NUL.
    if (file.name.find('\0') != std::string::npos || !KeyPartFits(file.name)) {
      *error = "unusable entry name \"" + file.name + "\"";
      return false;
    }
    const uint32_t key = media::PackEntryKey(file.name.c_str());
    const auto [at, added] = keys.emplace(key, &file.name);
    if (!added) {
      *error = "\"" + file.name + "\" has the same key as \"" + *at->second + "\"";
      return false;
    }
    total += file.bytes.size();
  }
  // The narrowing casts below rely on this check; `total` is 64-bit so that the sum can exceed the
  // limit without wrapping.
  if (total > UINT32_MAX || files.size() > INT32_MAX) {
    *error = "the archive would be larger than 4 GiB";
    return false;
  }

  archive->assign(size_t(total), 0);
  uint8_t* const out = archive->data();
  std::memcpy(out, "FPX_", 4);
  StoreLittle32(out + 4, uint32_t(files.size()));
  // Files of 5 and 3 bytes get offsets 32 and 37, in an archive of 40.
  uint32_t offset = uint32_t(8 + 12 * files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const PackFile& file = files[i];
    uint8_t* const record = out + 8 + 12 * i;
    StoreLittle32(record, media::PackEntryKey(file.name.c_str()));
    StoreLittle32(record + 4, offset);
    StoreLittle32(record + 8, uint32_t(file.bytes.size()));
    // An empty vector's data() may be null, which memcpy must not be given.
    if (!file.bytes.empty()) {
      std::memcpy(out + offset, file.bytes.data(), file.bytes.size());
    }
    offset += uint32_t(file.bytes.size());
  }
  return true;
}

bool WritePack(const std::string& path, const std::vector<PackFile>& files, std::string* error) {
  std::vector<uint8_t> archive;
  if (!BuildPack(files, &archive, error)) {
    return false;
  }
  const std::string temporary = path + ".tmp";
  FILE* const out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) {
    *error = "cannot create " + temporary;
    return false;
  }
  const bool written = std::fwrite(archive.data(), 1, archive.size(), out) == archive.size();
  // fclose flushes buffered bytes, so a full disk may show up only here.
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
