/*
 * Turns the game's paths into ones a case-sensitive file system can open, and finds the folder the
 * program runs from. MapGamePath tries the path as spelled, and only then walks it folder by
 * folder, looking for entries that differ in case alone.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace plat {

namespace {

bool PathExists(const std::string& path) {
  struct stat info;
  // lstat looks at the name itself, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

// Finds an entry of `folder` whose name equals `name` without regard to case.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* const dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool matched = false;
  while (const dirent* const entry = ::readdir(dir)) {
    // Where two entries differ only in case, the first one readdir returns wins.
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  ::closedir(dir);
  return matched;
}

}  // namespace

std::string MapGamePath(std::string_view gamePath) {
  std::string literal(gamePath);
  for (char& c : literal) {
    if (c == '\\') {
      c = '/';
    }
  }
  if (literal.empty() || PathExists(literal)) {
    return literal;
  }

  // Walk the components, matching each one without regard to case.
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= literal.size()) {
    const size_t slash = literal.find('/', start);
    const size_t end = slash == std::string::npos ? literal.size() : slash;
    components.emplace_back(literal.substr(start, end - start));
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }

  const bool absolute = literal.front() == '/';
  std::string mapped = absolute ? "/" : "";
  bool exists = true;  // the folder built so far exists
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    if (component.empty()) {
      continue;  // a leading or doubled slash
    }
    std::string name = component;
    if (exists && component != "." && component != "..") {
      const std::string candidate = mapped + component;
      if (!PathExists(candidate)) {
        std::string found;
        if (FindEntryIgnoringCase(mapped, component, found)) {
          name = found;
        } else {
          // Nothing below a missing component can exist, so the rest is kept as written without
          // searching.
          exists = false;
        }
      }
    }
    mapped += name;
    // `mapped` ends in a slash between components, so the next name can be appended directly:
    // "DAT/BG00.bmp" may grow as "Dat/", then "Dat/bg00.bmp".
    if (i + 1 < components.size()) {
      mapped += '/';
    }
  }
  return mapped;
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) {
    return {};
  }
  // readlink writes no terminating zero, so the returned length sets the end.
  std::string path(buffer.data(), static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {};
  }
  // A program directly under the root needs "/", because an empty result means failure.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool EnterProgramFolder() {
  const std::string folder = ProgramFolder();
  return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

}  // namespace plat
