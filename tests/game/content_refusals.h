#pragma once
// The content check's refusals of a fixture folder against a table of the expected ones: file (below
// resources/), field, and a part of the problem's text, in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_error.h"

namespace content_test {

struct Refusal {
  std::string file;  // below resources/
  std::string field;
  std::string says;  // a part of the problem
  bool operator<(const Refusal& o) const { return std::tie(file, field, says) < std::tie(o.file, o.field, o.says); }
};

// Any list of content errors, a load's as well as the check's, as refusals in order.
inline std::vector<Refusal> RefusalsOf(const std::vector<eng::ContentError>& errors) {
  std::vector<Refusal> found;
  for (const auto& e : errors) {
    const auto at = e.File().find("resources/");
    found.push_back({at == std::string::npos ? e.File() : e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(found.begin(), found.end());
  return found;
}

inline std::vector<Refusal> RefusalsIn(const std::string& folder) {
  return RefusalsOf(eng::CheckContent(folder).errors);
}

inline void ExpectRefusals(const std::string& folder, std::vector<Refusal> expected) {
  const std::vector<Refusal> found = RefusalsIn(folder);
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(found.size(), expected.size()) << [&] {
    std::string all;
    for (const Refusal& f : found) all += f.file + " " + f.field + ": " + f.says + "\n";
    return all;
  }();
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].field, expected[i].field);
    EXPECT_NE(found[i].says.find(expected[i].says), std::string::npos) << "expected: " << expected[i].says;
  }
}

}  // namespace content_test
