// packwriter OUTPUT NAME FILE [NAME FILE ...]
// Packs each FILE under the game name NAME (for example "Dat\Image/logo.jpg").
#include <cstdio>
#include <fstream>
#include <iterator>

#include "pack_writer.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s OUTPUT NAME FILE [NAME FILE ...]\n", argv[0]);
    return 2;
  }
  std::vector<PackFile> files;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::ifstream in(argv[i + 1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "packwriter: cannot read %s\n", argv[i + 1]);
      return 1;
    }
    files.push_back({argv[i], std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  std::string error;
  if (!WritePack(argv[1], files, &error)) {
    std::fprintf(stderr, "packwriter: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
