/*
 * Checks the mapping of game paths with backslashes and free letter case onto the host's files,
 * and the lookup of the program's folder. The mapping runs in a fresh working folder with a few
 * files of mixed case.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class GamePathTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    EnterFreshFolder("paths");
    fs::create_directories(root / "Dat" / "Image");
    std::ofstream(root / "Dat" / "bg00.bmp") << "x";
    std::ofstream(root / "Dat" / "Image" / "Logo.JPG") << "x";
  }
};

TEST_F(GamePathTest, MapsBackslashesAndCaseOfEveryComponent) {
  // Parts that exist take their spelling on disk; a missing part keeps the caller's, so
  // DAT\missing.bmp becomes Dat/missing.bmp.
  const struct {
    const char* gamePath;
    const char* hostPath;
  } cases[] = {
      {"Dat\\bg00.bmp", "Dat/bg00.bmp"},
      {"DAT\\bg00.bmp", "Dat/bg00.bmp"},
      {"dat\\BG00.BMP", "Dat/bg00.bmp"},
      {"Dat\\Image/logo.jpg", "Dat/Image/Logo.JPG"},
      {"DAT\\missing.bmp", "Dat/missing.bmp"},
      {"Nowhere\\File.txt", "Nowhere/File.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::MapGamePath(c.gamePath), c.hostPath) << c.gamePath;
  }
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
  const std::string folder = plat::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // Linux's /proc/self/exe links to the running program, whose file name must exist in that
  // folder.
  EXPECT_TRUE(fs::exists(fs::path(folder) / fs::read_symlink("/proc/self/exe").filename()));
}

}  // namespace
