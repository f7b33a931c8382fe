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

  game::LoadScene("fuzz.scn");
  int stones = 0;
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    const uint8_t code = game::Arena.cells[cell];
    if (code > game::CellGolden && code != game::CellStone && code != game::CellEmpty) {
      std::abort();
    }
    stones += code == game::CellStone ? 1 : 0;
  }
  if (game::Arena.stoneQueue.stoneTail != stones || game::Arena.startCol < 0 ||
      game::Arena.startCol >= game::ArenaColumns || game::Arena.startRow < 0 ||
      game::Arena.startRow >= game::ArenaRows) {
    std::abort();
  }
  return 0;
}
