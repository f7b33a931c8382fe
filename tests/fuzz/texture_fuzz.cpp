// Any bytes as a texture file: LoadTexture reads at most one picture's worth,
// expands it inside the texture and never reads or writes past it.

#include "fuzz/scratch_file.h"
#include "gamedev/texture.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string path = ScratchPath("nibble_txm_fuzz") + ".txm";
  static gamedev::Texture* texture = new gamedev::Texture;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(bytes, 1, size, out);
  std::fclose(out);

  if (LoadTexture(texture, path.c_str()) != 1) {
    std::abort();  // the file is there: the load must succeed
  }
  std::remove(path.c_str());
  return 0;
}
