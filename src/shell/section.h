#pragma once
// A scene: one screen of the program. Each scene class has exactly one
// static instance that lives for the whole run; it takes what it needs in
// Enter and gives it back in Leave.

namespace shell {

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
  // True for a scene whose frames change nothing by themselves: what they
  // draw, play and ask for follows the input record and what the frames
  // before did, never the time (no fade, no game). Once such a scene has run
  // a frame that read no new input and drew the very picture of the frame
  // before, every further frame would too, until a window message comes; the
  // frame loop sleeps until then instead of running them.
  virtual bool StillWithoutInput() const { return false; }
};

}  // namespace shell
