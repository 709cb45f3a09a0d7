// The window on large hex dumps against the toolkit's floor, real widgets on
// the offscreen platform. Prints one Markdown table; see the README.
//
//   vexlor_gui_bench [--sizes 64K,1M,4M] [--runs 5] [--repeat 3] [--no-memory] [--no-floor]
//                    [--wall]   (wall time instead of the process's CPU time)
//   vexlor_gui_bench --peak ours|floor|floor-plain SIZE   (one run, prints its peak)

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "bench/bare_edit_runner.h"
#include "bench/dump_points.h"
#include "bench/peak_memory.h"
#include "bench/samples.h"
#include "bench/window_runner.h"
#include "bench/workload.h"

namespace bench {
namespace {

constexpr double kFrameMs = 16.0;
constexpr double kFormatRatio = 1.3;
constexpr double kMemoryRatio = 1.25;
constexpr std::size_t kOneMiB = std::size_t{1} << 20;
constexpr std::size_t kFourMiB = std::size_t{4} << 20;

struct Options {
  std::vector<std::size_t> sizes{std::size_t{64} << 10, kOneMiB, kFourMiB};
  int runs = 5;
  int repeat = 3;
  bool memory = true;
  bool floor = true;
  Clock clock = Clock::kCpu;
  std::optional<std::string> peakMode;
  std::size_t peakSize = 0;
};

std::optional<Options> ParseOptions(const QStringList& arguments) {
  Options options;
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    const bool hasValue = index + 1 < arguments.size();
    if (argument == "--sizes" && hasValue) {
      options.sizes.clear();
      for (const QString& size : arguments[++index].split(u',')) {
        options.sizes.push_back(ParseSize(size.toStdString()));
      }
    } else if (argument == "--runs" && hasValue) {
      options.runs = arguments[++index].toInt();
    } else if (argument == "--repeat" && hasValue) {
      options.repeat = arguments[++index].toInt();
    } else if (argument == "--no-memory") {
      options.memory = false;
    } else if (argument == "--no-floor") {
      options.floor = false;
    } else if (argument == "--wall") {
      options.clock = Clock::kWall;
    } else if (argument == "--peak" && index + 2 < arguments.size()) {
      options.peakMode = arguments[++index].toStdString();
      options.peakSize = ParseSize(arguments[++index].toStdString());
    } else {
      return std::nullopt;
    }
  }
  for (const std::size_t size : options.sizes) {
    if (size == 0) {
      return std::nullopt;
    }
  }
  if (options.runs < 1 || options.repeat < 1 || (options.peakMode && options.peakSize == 0)) {
    return std::nullopt;
  }
  return options;
}

// One pass of the workload in this process, then its peak.
int RunForPeak(const std::string& mode, std::size_t bytes) {
  if (mode == "ours") {
    const Workload workload = MakeWorkload(bytes, false);
    WindowRunner window(workload);
    window.Paste();
    window.Format();
    window.ScrollToEnd();
    window.ClickNearEnd();
    window.ChangeType();
    window.SearchStep();
  } else if (mode == "floor" || mode == "floor-plain") {
    const Workload workload = MakeWorkload(bytes, true);
    std::optional<BareEditRunner> floor;
    {
      // Only to copy txtData's set-up; gone before the work starts.
      const Workload empty;
      const WindowRunner window(empty);
      floor.emplace(workload, window.DataText(), BareEditRunner::LayoutCache::kOff);
    }
    if (mode == "floor") {
      floor->Paste();
      floor->ReplaceByFormatted();
      floor->ScrollToEnd();
      floor->ClickNearEnd();
      floor->SelectClickedWord();
      floor->SelectOccurrence();
    } else {
      floor->SetPlainTextFormatted();
    }
  } else {
    return 2;
  }
  PrintPeakLine();
  return 0;
}

std::string Milliseconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 10 ? "%.2f" : "%.1f", value);
  return text;
}

std::string Spread(const Samples& samples, Clock clock) {
  if (samples.Empty()) {
    return "-";
  }
  return Milliseconds(samples.Median(clock)) + " (" + Milliseconds(samples.Min(clock)) + "–" +
         Milliseconds(samples.Max(clock)) + ")";
}

std::string Ratio(double ours, double floor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours / floor);
  return text;
}

std::string Verdict(bool met) {
  return met ? "met" : "**not met**";
}

void PrintRow(Clock clock, const std::string& operation, std::size_t bytes, const Samples& ours,
              const std::string& floorName, const Samples& floor, const std::string& target) {
  const std::string ratio =
      ours.Empty() || floor.Empty() ? "-" : Ratio(ours.Median(clock), floor.Median(clock));
  std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", operation.c_str(), SizeName(bytes).c_str(),
              Spread(ours, clock).c_str(), floorName.c_str(), Spread(floor, clock).c_str(),
              ratio.c_str(), target.c_str());
  std::fflush(stdout);
}

std::string FrameTarget(Clock clock, std::size_t bytes, const Samples& ours) {
  if (bytes != kFourMiB || ours.Empty()) {
    return "-";
  }
  return "≤ 16 ms: " + Verdict(ours.Median(clock) <= kFrameMs);
}

void MeasureSize(const Options& options, std::size_t bytes) {
  const Workload workload = MakeWorkload(bytes, true);
  WindowRunner window(workload);
  // The floor repeats the window's steps in the same order, so that both meet
  // the allocator in a like state; a third edit shows the texts the fastest way.
  BareEditRunner floor(workload, window.DataText(), BareEditRunner::LayoutCache::kOn);
  BareEditRunner plain(workload, window.DataText(), BareEditRunner::LayoutCache::kOff);
  Samples paste, format, click, option, search;
  Samples floorPaste, floorReplace, floorClick, floorSelect, floorSearch, plainPasted,
      plainFormatted, stockClick;
  bool waitCursor = true;
  for (int run = 0; run < options.runs; ++run) {
    paste.Add(window.Paste());
    format.Add(window.Format());
    waitCursor = waitCursor && window.WaitCursorDuringFormat();
    window.ScrollToEnd();
    for (int step = 0; step < options.repeat; ++step) {
      click.Add(window.ClickNearEnd());
    }
    for (int step = 0; step < options.repeat; ++step) {
      option.Add(window.ChangeType());
    }
    for (int step = 0; step < options.repeat; ++step) {
      search.Add(window.SearchStep());
    }
    if (!options.floor) {
      continue;
    }
    floorPaste.Add(floor.Paste());
    floorReplace.Add(floor.ReplaceByFormatted());
    floor.ScrollToEnd();
    for (int step = 0; step < options.repeat; ++step) {
      floorClick.Add(floor.ClickNearEnd());
    }
    for (int step = 0; step < options.repeat; ++step) {
      floorSelect.Add(floor.SelectClickedWord());
    }
    for (int step = 0; step < options.repeat; ++step) {
      floorSearch.Add(floor.SelectOccurrence());
    }
    plainPasted.Add(plain.SetPlainTextPasted());
    plainFormatted.Add(plain.SetPlainTextFormatted());
  }
  if (options.floor) {
    // Once: every paint of the stock edit shapes the whole line again.
    plain.ScrollToEnd();
    stockClick.Add(plain.ClickNearEnd());
  }

  const Samples none;
  const Clock clock = options.clock;
  PrintRow(clock, "paste", bytes, paste, "paste()", floorPaste, "-");
  PrintRow(clock, "", bytes, none, "setPlainText(dump)", plainPasted, "-");
  std::string formatTarget = "-";
  if (bytes >= kOneMiB && !floorReplace.Empty()) {
    formatTarget = "≤ 1.3× floor: " +
                   Verdict(format.Median(clock) <= kFormatRatio * floorReplace.Median(clock)) +
                   "; wait cursor: " + (waitCursor ? "yes" : "**no**");
  }
  PrintRow(clock, "格式化", bytes, format, "undoable replace + layout", floorReplace, formatTarget);
  PrintRow(clock, "", bytes, none, "setPlainText(formatted)", plainFormatted, "-");
  PrintRow(clock, "click near end", bytes, click, "same press + release", floorClick,
           FrameTarget(clock, bytes, click));
  PrintRow(clock, "", bytes, none, "same, without layout cache (1 run)", stockClick, "-");
  PrintRow(clock, "type change", bytes, option, "setTextCursor(same selection)", floorSelect,
           FrameTarget(clock, bytes, option));
  PrintRow(clock, "查找 step", bytes, search, "setTextCursor(occurrence)", floorSearch,
           FrameTarget(clock, bytes, search));
}

void MeasurePeak(std::size_t bytes) {
  const QString size = QString::number(bytes);
  const long ours = PeakOfChild({"--peak", "ours", size});
  const long floor = PeakOfChild({"--peak", "floor", size});
  const long plain = PeakOfChild({"--peak", "floor-plain", size});
  if (ours == 0 || floor == 0 || plain == 0) {
    std::printf("| peak memory | %s | failed | | | | |\n", SizeName(bytes).c_str());
    return;
  }
  const auto mib = [](long kib) { return Milliseconds(static_cast<double>(kib) / 1024) + " MiB"; };
  std::string target = "-";
  if (bytes == kFourMiB) {
    target = "≤ 1.25× floor: " + Verdict(static_cast<double>(ours) <= kMemoryRatio * floor);
  }
  std::printf("| peak memory | %s | %s | same steps, bare edit | %s | %s | %s |\n",
              SizeName(bytes).c_str(), mib(ours).c_str(), mib(floor).c_str(),
              Ratio(static_cast<double>(ours), static_cast<double>(floor)).c_str(), target.c_str());
  std::printf("| | %s | | setPlainText(formatted) only | %s | %s | - |\n", SizeName(bytes).c_str(),
              mib(plain).c_str(),
              Ratio(static_cast<double>(ours), static_cast<double>(plain)).c_str());
  std::fflush(stdout);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  // Real widgets without a display, unless one is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const std::optional<bench::Options> options = bench::ParseOptions(QApplication::arguments());
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--sizes 64K,1M,4M] [--runs N] [--repeat N] [--no-memory] [--no-floor] "
                 "[--wall]\n"
                 "       %s --peak ours|floor|floor-plain SIZE\n",
                 argv[0], argv[0]);
    return 2;
  }
  if (options->peakMode) {
    return bench::RunForPeak(*options->peakMode, options->peakSize);
  }
  std::printf(
      "%d runs, %d steps of each small operation per run; %s time in ms: median (min–max)\n\n",
      options->runs, options->repeat,
      options->clock == bench::Clock::kCpu ? "the process's CPU" : "wall");
  std::printf(
      "| operation | size | ours | floor: bare QPlainTextEdit (layout cache on) | floor | "
      "ours/floor | target |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const std::size_t bytes : options->sizes) {
    bench::MeasureSize(*options, bytes);
  }
  if (options->memory) {
    for (const std::size_t bytes : options->sizes) {
      bench::MeasurePeak(bytes);
    }
  }
  return 0;
}
