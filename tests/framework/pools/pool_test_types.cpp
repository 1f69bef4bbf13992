/*
 * Binds template field names to members of the pooled test types, so a template's JSON can set
 * their values.
 */
#include "tests/framework/pools/pool_test_types.h"

#include "engine/assets/fields.h"

namespace pool_test {

void Crate::DescribeFields(eng::Fields<Crate>& f) { f("weight", &Crate::weight); }

void Gem::DescribeFields(eng::Fields<Gem>& f) { f("returnWithAll", &Gem::returnWithAll); }

void Fuel::DescribeFields(eng::Fields<Fuel>& f) { f("amount", &Fuel::amount); }

}  // namespace pool_test
