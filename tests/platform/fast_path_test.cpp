/*
 * Checks how FastPath chooses among sets: it goes through the offers in the order given, takes the
 * first that is not null, and falls back on the portable set. Use replaces what Current returns
 * but leaves Fastest alone. The offer functions share a call counter, which shows that the choice
 * is made once and then kept.
 */
#include "platform/fast_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds just a name, enough to tell which set was chosen.
struct Set {
  const char* name;
};

const Set Wide = {"wide"};
const Set Narrow = {"narrow"};
const Set Portable = {"portable"};

int offersAsked = 0;
const Set* WideOffered() { ++offersAsked; return &Wide; }
const Set* NarrowOffered() { ++offersAsked; return &Narrow; }
const Set* NotBuilt() { ++offersAsked; return nullptr; }

using Offer = plat::FastPath<Set>::Offer;

struct FastestCase {
  const char* what;
  std::vector<Offer> fastestFirst;
  std::string expected;
};

// The constructor is given a braced list, whose length is fixed where it is written, so each
// length needs its own call. The default branch reads three offers and would ignore a fourth.
plat::FastPath<Set> PathOf(const std::vector<Offer>& offers) {
  switch (offers.size()) {
    case 0: return plat::FastPath<Set>({}, Portable);
    case 1: return plat::FastPath<Set>({offers[0]}, Portable);
    case 2: return plat::FastPath<Set>({offers[0], offers[1]}, Portable);
    default: return plat::FastPath<Set>({offers[0], offers[1], offers[2]}, Portable);
  }
}

TEST(FastPathChoiceTest, TheFastestIsTheFirstSetOfferedElseThePortableOne) {
  const FastestCase cases[] = {
      {"nothing offered", {}, "portable"},
      {"nothing built in", {NotBuilt, NotBuilt}, "portable"},
      {"the first one offered", {WideOffered, NarrowOffered}, "wide"},
      {"the first one there", {NotBuilt, NarrowOffered}, "narrow"},
      {"a slower one before a faster one", {NarrowOffered, WideOffered}, "narrow"},
      {"a missing one last", {NotBuilt, NotBuilt, WideOffered}, "wide"},
  };
  for (const FastestCase& c : cases) {
    plat::FastPath<Set> path = PathOf(c.fastestFirst);
    EXPECT_EQ(path.Fastest().name, c.expected) << c.what;
    EXPECT_EQ(path.Current().name, c.expected) << c.what;
  }
}

TEST(FastPathChoiceTest, ATestsChoiceStandsOverTheFastestUntilItChoosesAgain) {
  plat::FastPath<Set> path({WideOffered, NarrowOffered}, Portable);
  EXPECT_STREQ(path.Current().name, "wide");
  path.Use(Portable);
  EXPECT_STREQ(path.Current().name, "portable");
  EXPECT_STREQ(path.Fastest().name, "wide");
  path.Use(Narrow);
  EXPECT_STREQ(path.Current().name, "narrow");
  // Choosing the fastest set ends the earlier choice.
  path.Use(path.Fastest());
  EXPECT_STREQ(path.Current().name, "wide");
}

TEST(FastPathChoiceTest, TheProcessorIsAskedOnceNotAtEveryUse) {
  plat::FastPath<Set> path({NotBuilt, NarrowOffered}, Portable);
  // Cleared after construction, so the two calls counted below, one for each offer, come from the
  // first use and not from the constructor.
  offersAsked = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(path.Current().name, "narrow");
  }
  EXPECT_EQ(offersAsked, 2);
}

}  // namespace
