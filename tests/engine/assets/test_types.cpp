/*
 * Lists, for each test type, the content keys and the members they fill, which is what reading,
 * writing and field checks work from. Calls on the Fields object chain, and derived settings take
 * in the fields of BaseSettings through Inherit.
 */
#include "tests/engine/assets/test_types.h"

#include "engine/assets/fields.h"

namespace asset_test {

void Reward::DescribeFields(eng::Fields<Reward>& f) { f("coins", &Reward::coins)("multiplier", &Reward::multiplier); }

void BaseSettings::DescribeFields(eng::Fields<BaseSettings>& f) { f("level", &BaseSettings::level); }

void RaceSettings::DescribeFields(eng::Fields<RaceSettings>& f) {
  f.Inherit<BaseSettings>()("speed", &RaceSettings::speed)("rewards", &RaceSettings::rewards)(
      "car", &RaceSettings::car)("fallback", &RaceSettings::fallback);
}

void ShopSettings::DescribeFields(eng::Fields<ShopSettings>& f) {
  f.Inherit<BaseSettings>()("prices", &ShopSettings::prices);
}

// The order matters to the template tests: both the written JSON and the "it has speed, target,
// partner, watched" message follow it.
void TplProbe::DescribeFields(eng::Fields<TplProbe>& f) {
  f("speed", &TplProbe::speed)("target", &TplProbe::target)("partner", &TplProbe::partner)(
      "watched", &TplProbe::watched);
}

void ResProbe::DescribeFields(eng::Fields<ResProbe>& f) { f("target", &ResProbe::target); }

void SceneProbe::DescribeFields(eng::Fields<SceneProbe>& f) {
  f("label", &SceneProbe::label)("other", &SceneProbe::other);
}

}  // namespace asset_test
