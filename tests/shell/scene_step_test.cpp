/*
 * Drives two logging scenes through the shell's scene switching and compares the exact order of
 * their Enter, Leave and Frame calls. The scenes append to one shared list, which Take() empties
 * so that the next comparison covers only later steps. The fixture starts with nothing active and
 * scene a requested, so a first SceneStep() enters a. A step answers false as soon as a scene's
 * call does, and SceneShutdown() leaves the active scene and clears both slots.
 */
#include "shell/scene_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

// A scene that logs its calls and answers as it is told.
class LoggingScene : public shell::CSection {
 public:
  explicit LoggingScene(const char* name) : name(name) {}
  bool Enter() override { return Log("Enter", enterResult); }
  bool Leave() override { return Log("Leave", leaveResult); }
  bool Frame() override {
    // The request is dropped once made, so later frames of this scene do not ask again, and it
    // stands even when the frame then fails.
    if (requestInFrame != nullptr) {
      shell::RequestScene = requestInFrame;
      requestInFrame = nullptr;
    }
    return Log("Frame", frameResult);
  }
  bool Log(const char* what, bool result) {
    calls.push_back(name + "." + what);
    return result;
  }
  std::string name;
  bool enterResult = true;
  bool leaveResult = true;
  bool frameResult = true;
  shell::CSection* requestInFrame = nullptr;
};

// Each class stands for one scene of the program.
class SceneA : public LoggingScene {
 public:
  SceneA() : LoggingScene("A") {}
};
class SceneB : public LoggingScene {
 public:
  SceneB() : LoggingScene("B") {}
};

class SceneStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    shell::ActiveScene = nullptr;
    shell::RequestScene = &a;
  }
  // The slots must not point at this test's scenes once they are gone.
  void TearDown() override {
    shell::ActiveScene = nullptr;
    shell::RequestScene = nullptr;
  }
  // Hands over the log and leaves it empty in one go.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  SceneA a;
  SceneB b;
  using Calls = std::vector<std::string>;
};

TEST_F(SceneStepTest, FirstStepEntersTheRequestedSceneAndDrawsItsFirstFrame) {
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Frame"}));
  EXPECT_EQ(shell::ActiveScene, &a);
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Frame"}));
}

TEST_F(SceneStepTest, RequestTakesEffectAtTheNextStepAsLeaveEnterFrame) {
  a.requestInFrame = &b;
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Frame"}));  // the asking scene's frame is finished first
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Leave", "B.Enter", "B.Frame"}));
  EXPECT_EQ(shell::ActiveScene, &b);
}

TEST_F(SceneStepTest, RequestingTheActiveSceneAgainChangesNothing) {
  shell::SceneStep();
  Take();
  // Both objects log as "A", so the log alone could not tell them apart; the check of ActiveScene
  // shows that the first object stayed.
  SceneA another;  // same class: the same scene
  shell::RequestScene = &another;
  EXPECT_TRUE(shell::SceneStep());
  shell::RequestScene = &a;
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Frame", "A.Frame"}));
  EXPECT_EQ(shell::ActiveScene, &a);
}

TEST_F(SceneStepTest, AFailureStopsTheStepWhereItHappens) {
  struct Case {
    const char* what;
    void (*arrange)(SceneA&, SceneB&);
    // The calls up to and including the failing one: when B.Enter fails, B.Frame is missing.
    Calls secondStep;
  };
  const Case cases[] = {
      {"enter fails", [](SceneA&, SceneB& b) { b.enterResult = false; }, {"A.Leave", "B.Enter"}},
      {"leave fails", [](SceneA& a, SceneB&) { a.leaveResult = false; }, {"A.Leave"}},
      {"frame fails", [](SceneA&, SceneB& b) { b.frameResult = false; }, {"A.Leave", "B.Enter", "B.Frame"}},
  };
  for (const Case& c : cases) {
    // New scenes for each case, since the failure flags stay set; both slots are pointed afresh
    // before stepping because the last round's scenes are gone.
    SceneA sceneA;
    SceneB sceneB;
    calls.clear();
    shell::ActiveScene = nullptr;
    shell::RequestScene = &sceneA;
    // Asked for during the first frame, so the first step still succeeds and the failure falls in
    // the second.
    sceneA.requestInFrame = &sceneB;
    c.arrange(sceneA, sceneB);
    EXPECT_TRUE(shell::SceneStep()) << c.what;
    Take();
    EXPECT_FALSE(shell::SceneStep()) << c.what;
    EXPECT_EQ(Take(), c.secondStep) << c.what;
  }
}

TEST_F(SceneStepTest, SceneWhoseEnterFailedIsStillLeftOnceAtShutdown) {
  a.enterResult = false;
  EXPECT_FALSE(shell::SceneStep());
  EXPECT_EQ(shell::ActiveScene, &a);
  shell::SceneShutdown();
  // No scene is active any more, so the second call adds no A.Leave.
  shell::SceneShutdown();
  EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Leave"}));
  EXPECT_EQ(shell::ActiveScene, nullptr);
  EXPECT_EQ(shell::RequestScene, nullptr);
}

TEST_F(SceneStepTest, ShutdownNeverEntersARequestedSceneAndLaterStepsDoNothing) {
  a.requestInFrame = &b;
  shell::SceneStep();
  shell::SceneShutdown();
  // With both slots null a step calls no scene and still answers true.
  EXPECT_TRUE(shell::SceneStep());
  EXPECT_EQ(Take(), (Calls{"A.Enter", "A.Frame", "A.Leave"}));
}

TEST_F(SceneStepTest, ShutdownBeforeTheFirstStepLeavesNothing) {
  shell::SceneShutdown();
  EXPECT_TRUE(Take().empty());
}

}  // namespace
