#include <gtest/gtest.h>

#include "display/platform.h"

namespace {

TEST(KeyTracker, WordsFollowDownAndPressedSinceQuery) {
    KeyTracker t;
    EXPECT_EQ(t.query(Key::Escape), 0x0000);
    t.keyDown(Key::Escape);
    EXPECT_EQ(t.query(Key::Escape), kKeyFreshPress);  // first query after the press
    EXPECT_EQ(t.query(Key::Escape), 0x8000);          // held across queries: not fresh again
    t.keyDown(Key::Escape);                           // auto-repeat is no new press
    EXPECT_EQ(t.query(Key::Escape), 0x8000);
    t.keyUp(Key::Escape);
    EXPECT_EQ(t.query(Key::Escape), 0x0000);
    // Press and release between two queries: seen, but not as a fresh press.
    t.keyDown(Key::F3);
    t.keyUp(Key::F3);
    EXPECT_EQ(t.query(Key::F3), 0x0001);
    EXPECT_EQ(t.query(Key::F3), 0x0000);
    // Each key keeps its own bits; querying one does not clear another.
    t.keyDown(Key::Up);
    t.keyDown(Key::Down);
    EXPECT_EQ(t.query(Key::Up), kKeyFreshPress);
    EXPECT_EQ(t.query(Key::Down), kKeyFreshPress);
    EXPECT_EQ(functionKey(12), Key::F12);
}

}  // namespace
