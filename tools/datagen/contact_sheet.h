#pragma once
// One picture of everything, for looking at the artwork: every picture,
// texture and menu picture at twice and at its own size, and a mock-up of a
// few game cells drawn the way the game draws them.

#include <string>
#include <vector>

#include "art.h"

bool WriteContactSheet(const std::string& path, const std::vector<NamedPicture>& pictures, const std::string& labelFont);
