// The settings file kept within the size a read accepts: what the game set
// and names as its own always stays; what other programs or hands put beside
// it stays while there is room.

#include <algorithm>
#include <unordered_set>

#include "platform/settings_file_parts.h"

namespace plat {

namespace {

size_t SectionHeaderBytes(const RegSection& section) {
  return section.keyPath.size() + 4;  // "\n[" path "]\n"
}

}  // namespace

bool FitWithinLimit(std::vector<RegSection>& sections, size_t& open, std::span<const std::string> keep,
                    size_t limit, LeftOut& leftOut) {
  leftOut = LeftOut{};
  const std::unordered_set<std::string> kept(keep.begin(), keep.end());
  // Every value's line, and whether it stays; the open key's own values first.
  std::vector<std::vector<size_t>> lineBytes(sections.size());
  std::vector<std::vector<bool>> stays(sections.size());
  std::vector<bool> sectionStays(sections.size(), false);
  size_t used = FormatFileHeader().size() + SectionHeaderBytes(sections[open]);
  sectionStays[open] = true;
  for (size_t s = 0; s < sections.size(); ++s) {
    for (const RegValue& value : sections[s].values) {
      lineBytes[s].push_back(FormatValueLine(value).size());
    }
    stays[s].assign(sections[s].values.size(), false);
  }
  for (size_t v = 0; v < sections[open].values.size(); ++v) {
    if (kept.count(FoldedName(sections[open].values[v].name)) != 0) {
      stays[open][v] = true;
      used += lineBytes[open][v];
    }
  }
  if (used > limit) {
    return false;
  }
  const auto fits = [&](size_t bytes) {
    if (used + bytes > limit) {
      return false;
    }
    used += bytes;
    return true;
  };
  for (size_t v = 0; v < sections[open].values.size(); ++v) {
    if (!stays[open][v]) {
      stays[open][v] = fits(lineBytes[open][v]);
    }
  }
  for (size_t s = 0; s < sections.size(); ++s) {
    if (s == open || !fits(SectionHeaderBytes(sections[s]))) {
      continue;
    }
    sectionStays[s] = true;
    for (size_t v = 0; v < sections[s].values.size(); ++v) {
      stays[s][v] = fits(lineBytes[s][v]);
    }
  }

  std::vector<RegSection> fitted;
  for (size_t s = 0; s < sections.size(); ++s) {
    const size_t valuesLeft = size_t(std::count(stays[s].begin(), stays[s].end(), false));
    if (!sectionStays[s]) {
      leftOut.keys += 1;
      leftOut.values += sections[s].values.size();
      continue;
    }
    leftOut.values += valuesLeft;
    if (s == open) {
      open = fitted.size();
    }
    RegSection section{std::move(sections[s].keyPath), {}};
    for (size_t v = 0; v < sections[s].values.size(); ++v) {
      if (stays[s][v]) {
        section.values.push_back(std::move(sections[s].values[v]));
      }
    }
    fitted.push_back(std::move(section));
  }
  sections = std::move(fitted);
  return true;
}

}  // namespace plat
