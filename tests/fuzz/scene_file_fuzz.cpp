// Any bytes as a scene file: LoadScene reads them into the arena without
// reading or writing past it, and leaves only the codes an arena can hold.

#include "fuzz/scratch_file.h"
#include "game/arena.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::filesystem::path folder = ScratchPath("nibble_scene_fuzz");
  static const bool ready = [] {
    std::filesystem::create_directories(folder / "Scenes");
    std::filesystem::current_path(folder);
    return true;
  }();
  (void)ready;
  FILE* out = std::fopen("Scenes/fuzz.scn", "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(bytes, 1, size, out);
  std::fclose(out);

  LoadScene("fuzz.scn");
  int stones = 0;
  for (int cell = 0; cell < ArenaCellCount; ++cell) {
    const uint8_t code = Arena.cells[cell];
    if (code > CellGolden && code != CellStone && code != CellEmpty) {
      std::abort();
    }
    stones += code == CellStone ? 1 : 0;
  }
  if (Arena.stoneQueue.stoneTail != stones || Arena.startCol < 0 || Arena.startCol >= ArenaColumns ||
      Arena.startRow < 0 || Arena.startRow >= ArenaRows) {
    std::abort();
  }
  return 0;
}
