/*
 * Turns the command line of the game into an Options value, and supplies the frame arithmetic,
 * folder check and help text that start-up uses around it. ParseOptions walks the arguments once,
 * sends numeric values through the strict parsers in the unnamed namespace, and judges
 * combinations of flags only after the last argument. The first problem ends the parse with a
 * message in `error` and no options. Nothing here prints or exits; that is left to the caller.
 */
#include "apps/game/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <type_traits>

namespace game_app {
namespace {
// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of last and is refused. Leading spaces and a plus sign are refused too,
// and so is a minus sign when T is unsigned. `out` may already hold 12 when "12x" fails, so use it
// only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && !text.empty();
}

// Out-of-range text ("1e400", a 21-digit seed) fails to parse, so it gets the same message as any other
// value outside the range.
template <class T>
bool ParseInRange(const std::string& text, T min, T max, T& out) {
  // Parsed into a local first, so `out` keeps its old value unless every test passes.
  T value{};
  if (!ParseNumber(text, value)) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "nan" and "inf" for floating-point types. A NaN compares false with both
    // bounds, so without this test it would pass the range check below.
    if (!std::isfinite(value)) return false;
  }
  if (value < min || value > max) return false;
  out = value;
  return true;
}
}  // namespace

// Rounds up so that the frames cover the time: 1 s at 0.3 s a frame gives 3.33, hence 4 frames.
// `delta` must be above zero; ParseOptions guarantees that for the values it accepts.
long FramesFor(double seconds, double delta) {
  // The small allowance keeps 1 s at 0.1 s a frame at 10 frames, whatever the rounding of the quotient.
  return std::max(1L, static_cast<long>(std::ceil(seconds / delta - 1e-9)));
}

std::optional<std::string> ContentFolderProblem(const std::string& dir) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // Tested before ec, because a missing path can set ec as well and would then be reported as
  // unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read: " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) return "is not a folder";
  return std::nullopt;
}

// The ranges and defaults are typed into the text, here and in the messages of ParseOptions, so a
// change to a limit or default in options.h has to be repeated in both.
std::string HelpText() {
  return "usage: game [flags]\n"
         "\n"
         "Runs the game: in a window where there is a display (until the window is closed, or for the\n"
         "frames or seconds given), otherwise headless: the start-up services come up, the start scene\n"
         "loads from the content folder and the frame loop runs, printing what happens.\n"
         "\n"
         "  --help            show this text\n"
         "  --headless        run without a window even where there is a display\n"
         "  --frames N        run N frames, 1 to 10000000 (headless default 300 when --seconds is not\n"
         "                    given)\n"
         "  --seconds S       run until S seconds of real frame time have passed, 0.001 to 86400\n"
         "  --delta S         length of one frame in seconds, 0.0001 to 1 (default 0.0166667)\n"
         "  --content DIR     content folder (default: the repository's content/, or $GAME_CONTENT_DIR)\n"
"  --levels N        play N levels, 1 to 1000, with the race driver's seeded script, then stop in\n"
         "                    the lobby, printing each state and the stored level, coins and bricks\n"
         "  --seed N          seed of the random generator, 0 to 18446744073709551615 (default 1)\n"
         "  --data-dir DIR    folder of the player's saved data (default: $GAME_DATA_DIR, else\n"
         "                    $XDG_DATA_HOME/tile-racer or ~/.local/share/tile-racer)\n"
         "  --quiet           print only the summary\n"
         "  --screenshot FILE draw the run's last frame to a PNG file (offscreen when there is no display)\n"
         "  --scene NAME      start on content/scenes/NAME.scene.json instead of the start scene\n"
         "  --remote KEY=VAL  answer the remote configuration value KEY with VAL (repeatable)\n"
         "\n"
         "Exit codes: 0 done, 1 the content or start-up failed, 2 bad flags.\n";
}

// A repeated flag overwrites its earlier value, except --remote, which collects every pair in
// order. --help does not end the parse, so a bad flag after it still yields an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::string secondsText, deltaText;  // as given, for a message about the two together
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, whatever it looks like: in
    // "--content --quiet" the folder is "--quiet". `a` still refers to the flag afterwards, so
    // messages can name it.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value (" + what + ")";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--frames") {
      const auto* v = value("a whole number of frames");
      if (!v) return std::nullopt;
      long n = 0;
      if (!ParseInRange(*v, 1L, kMaxFrames, n)) {
        error = "--frames expects a whole number from 1 to 10000000, got '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      const auto* v = value("seconds");
      if (!v) return std::nullopt;
      double s = 0;
      if (!ParseInRange(*v, kMinSeconds, kMaxSeconds, s)) {
        error = "--seconds expects a number of seconds from 0.001 to 86400 (a day), got '" + *v + "'";
        return std::nullopt;
      }
      o.seconds = s;
      secondsText = *v;
    } else if (a == "--delta") {
      const auto* v = value("seconds per frame");
      if (!v) return std::nullopt;
      double s = 0;
      if (!ParseInRange(*v, kMinDelta, kMaxDelta, s)) {
        error = "--delta expects a number of seconds from 0.0001 to 1, got '" + *v + "'";
        return std::nullopt;
      }
      o.delta = s;
      deltaText = *v;
    } else if (a == "--content") {
      const auto* v = value("a folder");
      if (!v) return std::nullopt;
      o.contentDir = *v;
    } else if (a == "--screenshot") {
      const auto* v = value("a PNG file");
      if (!v) return std::nullopt;
      // An empty screenshot name means no screenshot to the rest of the program, so accepting one
      // would silently drop the request.
      if (v->empty()) {
        error = "--screenshot expects a file name, got an empty value";
        return std::nullopt;
      }
      o.screenshot = *v;
    } else if (a == "--data-dir") {
      const auto* v = value("a folder");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir expects a folder, got an empty value";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--seed") {
      const auto* v = value("a whole number");
      if (!v) return std::nullopt;
      std::uint64_t s = 0;
      // No range check is needed, as every 64-bit unsigned value is a valid seed; larger numbers
      // and negative ones already fail to parse.
      if (!ParseNumber(*v, s)) {
        error = "--seed expects a whole number from 0 to 18446744073709551615, got '" + *v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--levels") {
      const auto* v = value("a whole number of levels");
      if (!v) return std::nullopt;
      int n = 0;
      if (!ParseInRange(*v, 1, kMaxLevels, n)) {
        error = "--levels expects a whole number from 1 to 1000, got '" + *v + "'";
        return std::nullopt;
      }
      o.levels = n;
    } else if (a == "--scene") {
      const auto* v = value("a scene name");
      if (!v) return std::nullopt;
      // The name is pasted between "scenes/" and ".scene.json", so separators and dots are
      // refused: "a/b" would reach into a subfolder and "a.scene.json" would get its extension
      // twice.
      const bool plain = !v->empty() && v->find_first_of("/\\.") == std::string::npos;
      if (!plain) {
        error = "--scene expects a scene name under content/scenes/ without folders or extension, got '" + *v + "'";
        return std::nullopt;
      }
      o.scene = *v;
    } else if (a == "--remote") {
      const auto* v = value("KEY=VALUE");
      if (!v) return std::nullopt;
      // Splits at the first '=', so "k=a=b" gives the key "k" and the value "a=b". "k=" is
      // accepted with an empty value, while "=a" has no key and is refused.
      const auto eq = v->find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--remote expects KEY=VALUE, got '" + *v + "'";
        return std::nullopt;
      }
      o.remote.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    } else {
      error = "unknown flag '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Waits until the loop is over because --delta may come after --seconds. Each can be in range
  // while the pair is not: 86400 s at 0.001 s a frame is 86400000 frames. With --frames given the
  // seconds do not set the run's length, so the pair is not checked.
  if (o.seconds && !o.frames && FramesFor(*o.seconds, o.delta) > kMaxFrames) {
    // The default delta makes at most 5184000 frames of a day, so --delta was given.
    error = "--seconds " + secondsText + " at --delta " + deltaText + " makes " +
            std::to_string(FramesFor(*o.seconds, o.delta)) + " frames; a run has at most 10000000";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot draws a frame, so it cannot go with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace game_app
