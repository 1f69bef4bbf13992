/*
 * Tests haptic playback through the recording back end, whose log of preset, frame and time can be
 * read back. The static Haptics calls work on the engine owned by a TestHost, so a back end exists
 * only while a host does. The preset names are tested on their own.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/recording_haptics.h"
#include "engine/testing/test_host.h"

namespace {

using eng::HapticPreset;

TEST(HapticsTest, TheRecordingBackEndWritesDownEachPatternWithItsFrameAndRealTime) {
  eng::TestHost host;
  eng::RecordingHaptics& haptics = eng::Haptics::UseRecordingBackend();
  host.Step(2);
  eng::Haptics::Play(HapticPreset::RigidImpact);
  eng::Time::setTimeScale(0);  // a frozen game still feels its feedback on real time
  host.Step(3);
  eng::Haptics::Play(HapticPreset::Success);
  eng::Haptics::Play(HapticPreset::RigidImpact);
  // Reset ahead of the ASSERT below, which returns from the test when it fails.
  eng::Time::setTimeScale(1);

  ASSERT_EQ(haptics.Calls().size(), 3u);
  EXPECT_EQ(haptics.Calls()[0].preset, HapticPreset::RigidImpact);
  EXPECT_EQ(haptics.Calls()[0].frame, 2);
  EXPECT_DOUBLE_EQ(haptics.Calls()[0].time, 2 * eng::TestHost::kDefaultDelta);
  EXPECT_EQ(haptics.Calls()[1].preset, HapticPreset::Success);
  EXPECT_EQ(haptics.Calls()[1].frame, 5);
  // The three frozen steps still count: 2 + 3 = 5 frames and 5 deltas, where scaled time would
  // have stopped at 2.
  EXPECT_DOUBLE_EQ(haptics.Calls()[1].time, 5 * eng::TestHost::kDefaultDelta);
  EXPECT_EQ(haptics.Count(HapticPreset::RigidImpact), 2);
  EXPECT_EQ(haptics.Count(HapticPreset::Failure), 0);
}

TEST(HapticsTest, AnEngineGetsARecordingBackEndOnFirstUseAndNoEngineMeansNothingPlays) {
  {
    eng::TestHost host;
    EXPECT_EQ(host.GetEngine().FindModule<eng::HapticsModule>(), nullptr);
    eng::Haptics::Play(HapticPreset::Failure);
    auto* module = host.GetEngine().FindModule<eng::HapticsModule>();
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->Backend().Name(), "recording");
    // The count of 1 shows that the call which created the module was recorded too.
    EXPECT_EQ(static_cast<eng::RecordingHaptics&>(module->Backend()).Count(HapticPreset::Failure), 1);
  }
  EXPECT_EQ(eng::Haptics::Backend(), nullptr);
  eng::Haptics::Play(HapticPreset::Success);  // must not crash
  // Unlike Play, this has to return a reference, so without an engine it throws.
  EXPECT_THROW(eng::Haptics::UseRecordingBackend(), std::logic_error);
}

TEST(HapticsTest, PresetNamesReadBackAndUnknownNamesAreNone) {
  for (HapticPreset p : {HapticPreset::RigidImpact, HapticPreset::Success, HapticPreset::Failure})
    EXPECT_EQ(eng::HapticPresetFromName(eng::HapticPresetName(p)), p);
  EXPECT_EQ(eng::HapticPresetFromName("rigid impact"), std::nullopt);
  EXPECT_EQ(eng::HapticPresetFromName(""), std::nullopt);
}

}  // namespace
