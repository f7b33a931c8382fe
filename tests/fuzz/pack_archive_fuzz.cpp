// Any bytes as a pack archive: opened, every directory entry loaded, and a
// few names looked up by key.

#include "fuzz/scratch_file.h"
#include "media/pack_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ScratchPath("nibble_pack_fuzz") + ".xpf";
  FILE* const out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  if (media::OpenPack(path.c_str())) {
    media::FileBuffer buffer;
    const media::PackSlot& slot = media::PackTable[0];
    for (int32_t i = 0; i < slot.entryCount && i < 64; ++i) {
      // Every entry of the directory is found by its own hash.
      if (FindPackEntry(&slot, slot.entries[i].hash) == nullptr) {
        __builtin_trap();
      }
    }
    for (const char* name : {"Dat\\Image/logo.jpg", "Dat\\Image/mainmenu.jpg", "nothing", "a/b"}) {
      if (LoadFileBuffer(&buffer, name) && buffer.size > 0) {
        volatile uint8_t last = buffer.data[buffer.size - 1];
        (void)last;
      }
    }
    ReleaseFileBuffer(&buffer);
  }
  ClosePackSlot(&media::PackTable[0]);
  std::remove(path.c_str());
  return 0;
}
