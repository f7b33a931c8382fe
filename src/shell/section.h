#pragma once
// A scene: one screen of the program. Each scene class has exactly one
// static instance that lives for the whole run; it takes what it needs in
// Enter and gives it back in Leave.

class CSection {
 public:
  virtual ~CSection() = default;

  // false: the scene could not start, and the program closes. The scene is
  // still left once at shutdown, so Leave must cope with a half-done Enter.
  virtual bool Enter() = 0;
  // false: fatal, the program closes.
  virtual bool Leave() = 0;
  // One frame; false closes the program.
  virtual bool Frame() = 0;
};
