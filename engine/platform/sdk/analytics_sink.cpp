/*
 * Writes notices to disk, opening the file anew for each line.
 */
#include "engine/platform/sdk/analytics_sink.h"

#include <fstream>

#include "engine/core/log.h"

namespace eng {

void FileAnalyticsSink::Append(const std::string& jsonLine) {
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (out) out << jsonLine << '\n' << std::flush;
  // Tested after the flush, so a failed open and a failed write both end here.
  if (!out && !reported_) {
    reported_ = true;
    Log::Error("analytics: cannot append to " + file_.string() + "; notices of this run are not kept");
  }
}

}  // namespace eng
