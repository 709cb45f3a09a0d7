// The window on large hex dumps against a bare QPlainTextEdit, real widgets on
// the offscreen platform. Prints one Markdown table; see the README.
//
//   vexlor_gui_bench [--sizes 1M,16M] [--runs 5] [--repeat 3] [--no-memory]
//                    [--no-reference] [--wall]   (wall time instead of CPU time)
//                    [--phases formatted,run,spaces]  (the dump in lines and
//                     formatted, in one run of digits, a row of a million spaces)
//   vexlor_gui_bench --peak ours|reference SIZE [--cycles N]
//                    (paste and 格式化, N times over, prints the peak)
//   vexlor_gui_bench --select-all [--today] [--sizes 1M,16M] [--runs 5]
//                    (select-all and a right-button release instead of the table;
//                     --today adds line edits that get the texts, once)
//   vexlor_gui_bench --bytes-in [--sizes 16M,64M] [--xxd 16M] [--runs 5]
//                    (files of those sizes opened, and 粘贴为十六进制 of xxd text
//                     of that size, beside reading the file and a pass over the text)
//   vexlor_gui_bench --modbus [--sizes 16M] [--runs 5] [--repeat 3]
//                    (Modbus 帧 on an RTU capture of that size: Ctrl+M until the
//                     frames show, scrolling and choosing rows, beside the logic
//                     alone and a bare QTableView)
//   vexlor_gui_bench --fields-plot [--runs 20]
//                    (字段表's plot of 100,000 points repainted, beside a bare QWidget)

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "bench/bare_edit_runner.h"
#include "bench/bytes_in_runner.h"
#include "bench/dump_points.h"
#include "bench/fields_plot_runner.h"
#include "bench/modbus_window_runner.h"
#include "bench/peak_memory.h"
#include "bench/samples.h"
#include "bench/select_all_runner.h"
#include "bench/window_runner.h"
#include "bench/workload.h"
#include "textview/memo_view.h"

namespace bench {
namespace {

constexpr std::size_t kOneMiB = std::size_t{1} << 20;
// From this size on, the reference takes seconds per keystroke: it runs once.
constexpr std::size_t kSlowReference = std::size_t{4} << 20;
// Beyond this size the reference does not take the dump in one run: a
// keystroke there lays out the whole paragraph, in time that grows with the
// square of its length (8 s at 256 KiB here).
constexpr std::size_t kLargestReferenceRun = std::size_t{256} << 10;
// Beyond this size the reference is not run at all: a bare QPlainTextEdit
// crashes laying out the formatted 64 MiB dump (in QTextEngine, Qt 6.4).
constexpr std::size_t kLargestReference = std::size_t{16} << 20;
// The dump beside the row of spaces, which only the search box needs.
constexpr std::size_t kSpacesDump = std::size_t{64} << 10;

struct Options {
  std::vector<std::size_t> sizes{kOneMiB, std::size_t{16} << 20};
  int runs = 5;
  int repeat = 3;
  bool memory = true;
  bool reference = true;
  bool formatted = true;
  bool run = true;
  bool spaces = true;
  Clock clock = Clock::kCpu;
  bool selectAll = false;
  bool today = false;
  bool bytesIn = false;
  bool modbus = false;
  bool fieldsPlot = false;
  bool runsGiven = false;
  bool sizesGiven = false;
  std::size_t xxdSize = std::size_t{16} << 20;
  std::optional<std::string> peakMode;
  std::size_t peakSize = 0;
  int cycles = 1;
};

std::optional<Options> ParseOptions(const QStringList& arguments) {
  Options options;
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    const bool hasValue = index + 1 < arguments.size();
    if (argument == "--sizes" && hasValue) {
      options.sizes.clear();
      options.sizesGiven = true;
      for (const QString& size : arguments[++index].split(u',')) {
        options.sizes.push_back(ParseSize(size.toStdString()));
      }
    } else if (argument == "--phases" && hasValue) {
      const QStringList phases = arguments[++index].split(u',');
      options.formatted = phases.contains(QStringLiteral("formatted"));
      options.run = phases.contains(QStringLiteral("run"));
      options.spaces = phases.contains(QStringLiteral("spaces"));
    } else if (argument == "--runs" && hasValue) {
      options.runs = arguments[++index].toInt();
      options.runsGiven = true;
    } else if (argument == "--fields-plot") {
      options.fieldsPlot = true;
    } else if (argument == "--repeat" && hasValue) {
      options.repeat = arguments[++index].toInt();
    } else if (argument == "--no-memory") {
      options.memory = false;
    } else if (argument == "--no-reference") {
      options.reference = false;
    } else if (argument == "--select-all") {
      options.selectAll = true;
    } else if (argument == "--xxd" && hasValue) {
      options.xxdSize = ParseSize(arguments[++index].toStdString());
    } else if (argument == "--bytes-in") {
      options.bytesIn = true;
    } else if (argument == "--modbus") {
      options.modbus = true;
    } else if (argument == "--today") {
      options.today = true;
    } else if (argument == "--wall") {
      options.clock = Clock::kWall;
    } else if (argument == "--cycles" && hasValue) {
      options.cycles = arguments[++index].toInt();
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
  if (options.runs < 1 || options.repeat < 1 || options.cycles < 1 ||
      (options.peakMode && options.peakSize == 0) || options.xxdSize == 0) {
    return std::nullopt;
  }
  return options;
}

// Paste and 格式化, cycles times over, in this process, then its peak. Each
// paste replaces the whole text, so every cycle leaves two whole texts to the
// undo history.
int RunForPeak(const std::string& mode, std::size_t bytes, int cycles) {
  const bool reference = mode == "reference";
  if (!reference && mode != "ours") {
    return 2;
  }
  const Workload workload = MakeWorkload(bytes, reference);
  WindowRunner window(workload);
  if (reference) {
    BareEditRunner edit(workload, window.DataText());
    for (int cycle = 0; cycle < cycles; ++cycle) {
      edit.Paste(Pasted::kLines);
      edit.Format(Pasted::kLines);
    }
  } else {
    for (int cycle = 0; cycle < cycles; ++cycle) {
      window.Paste(Pasted::kLines);
      window.Format(Pasted::kLines);
    }
  }
  PrintPeakLine();
  return 0;
}

std::string Ratio(double ours, double reference) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", ours / reference);
  return text;
}

void PrintRow(Clock clock, const std::string& step, const std::string& size, const Samples& ours,
              const Samples& reference) {
  const std::string ratio =
      ours.Empty() || reference.Empty() ? "-" : Ratio(ours.Median(clock), reference.Median(clock));
  std::printf("| %s | %s | %s | %s | %s |\n", step.c_str(), size.c_str(),
              Spread(ours, clock).c_str(), Spread(reference, clock).c_str(), ratio.c_str());
  std::fflush(stdout);
}

// The samples of every step for one widget.
struct StepSamples {
  // The dump pasted in lines, then formatted.
  Samples paste, format, undo, keyStart, keyEnd, firstClick, click, type, search, pageDown, ctrlEnd,
      wheel, resize;
  // The dump pasted in one run of digits, before 格式化.
  Samples runPaste, runKeyStart, runKeyEnd, runPageDown, runCtrlEnd, runResize, runFormat;
  // A row of a million spaces.
  Samples spacesKeyStart, spacesKeyEnd;
};

// "A" typed at the position, then Backspace after it.
void Keystrokes(StepRunner& runner, int position, Samples& into) {
  into.Add(runner.Keystroke(position, false));
  into.Add(runner.Keystroke(position + 1, true));
}

// Wider and back, so that every run starts alike.
void Resizes(StepRunner& runner, int repeat, Samples& into) {
  for (int step = 0; step < 2 * repeat; ++step) {
    into.Add(runner.Resize(step % 2 == 0));
  }
}

// One pass of every step on the dump in lines and formatted; small steps
// `repeat` times each.
void RunFormattedSteps(StepRunner& runner, int repeat, StepSamples& samples) {
  samples.paste.Add(runner.Paste(Pasted::kLines));
  samples.format.Add(runner.Format(Pasted::kLines));
  samples.undo.Add(runner.UndoFormat());
  for (int step = 0; step < repeat; ++step) {
    Keystrokes(runner, 1, samples.keyStart);
    Keystrokes(runner, runner.Length() - 1, samples.keyEnd);
  }
  runner.ScrollToEnd();
  samples.firstClick.Add(runner.ClickNearEnd());
  for (int step = 0; step < repeat; ++step) {
    runner.ScrollToEnd();
    samples.click.Add(runner.ClickNearEnd());
    samples.type.Add(runner.ChangeType());
    samples.search.Add(runner.SearchStep());
    samples.pageDown.Add(runner.PageDown());
    samples.ctrlEnd.Add(runner.CtrlEnd());
    samples.wheel.Add(runner.WheelStep(step % 2 == 0));
  }
  Resizes(runner, repeat, samples.resize);
}

// A dump pasted as one run of digits, as it often comes before 格式化;
// formatted at the end.
void RunUnformattedSteps(StepRunner& runner, Pasted run, int repeat, StepSamples& samples) {
  samples.runPaste.Add(runner.Paste(run));
  for (int step = 0; step < repeat; ++step) {
    Keystrokes(runner, 1, samples.runKeyStart);
    Keystrokes(runner, runner.Length() - 1, samples.runKeyEnd);
    samples.runPageDown.Add(runner.PageDown());
    samples.runCtrlEnd.Add(runner.CtrlEnd());
  }
  Resizes(runner, repeat, samples.runResize);
  samples.runFormat.Add(runner.Format(run));
}

// Keystrokes in front of a row of a million spaces and behind it.
void RunSpacesSteps(StepRunner& runner, int repeat, StepSamples& samples) {
  runner.Paste(Pasted::kSpaces);
  for (int step = 0; step < repeat; ++step) {
    Keystrokes(runner, 1, samples.spacesKeyStart);
    Keystrokes(runner, runner.Length() - 1, samples.spacesKeyEnd);
  }
}

using Phase = std::function<void(StepRunner&, int, StepSamples&)>;
using Rows = std::vector<std::pair<std::string, Samples StepSamples::*>>;

// Runs a phase on our window and on the reference, and prints its rows.
void Measure(const Options& options, const Workload& workload, std::size_t bytes,
             const std::string& sizeName, Phase phase, const Rows& rows,
             bool withReference = true) {
  WindowRunner window(workload);
  BareEditRunner reference(workload, window.DataText());
  StepSamples ours;
  StepSamples bare;
  const bool slow = bytes >= kSlowReference;
  for (int run = 0; run < options.runs; ++run) {
    phase(window, options.repeat, ours);
    if (withReference && options.reference && bytes <= kLargestReference && (!slow || run == 0)) {
      phase(reference, slow ? 1 : options.repeat, bare);
    }
  }
  for (const auto& [name, member] : rows) {
    PrintRow(options.clock, name, sizeName, ours.*member, bare.*member);
  }
}

void MeasureSize(const Options& options, std::size_t bytes) {
  // Built once for every phase: at 64 MiB that takes seconds.
  const Workload workload = MakeWorkload(bytes, true, true);
  if (options.formatted) {
    Measure(options, workload, bytes, SizeName(bytes), RunFormattedSteps,
            {
                {"paste (clipboard)", &StepSamples::paste},
                {"格式化", &StepSamples::format},
                {"Ctrl+Z of 格式化", &StepSamples::undo},
                {"keystroke near the start (A, Backspace)", &StepSamples::keyStart},
                {"keystroke near the end (A, Backspace)", &StepSamples::keyEnd},
                {"first click near the end after an edit", &StepSamples::firstClick},
                {"click near the end", &StepSamples::click},
                {"type change", &StepSamples::type},
                {"查找 step", &StepSamples::search},
                {"Page Down", &StepSamples::pageDown},
                {"Ctrl+End after a keystroke near the start", &StepSamples::ctrlEnd},
                {"wheel step", &StepSamples::wheel},
                {"resize by 100 px", &StepSamples::resize},
            });
  }
  if (options.run) {
    // The dump's own digits, whose rows meet again after an edit where the
    // digits' advances differ, and erased memory, whose rows never do.
    for (const auto& [run, name] : {std::pair{Pasted::kRun, std::string("one run")},
                                    std::pair{Pasted::kErased, std::string("erased")}}) {
      const Pasted pasted = run;
      const auto row = [&name](const char* step) { return name + ": " + step; };
      const std::vector<std::string> names = {
          row("paste (clipboard)"),
          row("keystroke near the start (A, Backspace)"),
          row("keystroke near the end (A, Backspace)"),
          row("Page Down"),
          row("Ctrl+End after a keystroke near the start"),
          row("resize by 100 px"),
          row("格式化"),
      };
      Measure(
          options, workload, bytes, SizeName(bytes),
          [pasted](StepRunner& runner, int repeat, StepSamples& samples) {
            RunUnformattedSteps(runner, pasted, repeat, samples);
          },
          {
              {names[0], &StepSamples::runPaste},
              {names[1], &StepSamples::runKeyStart},
              {names[2], &StepSamples::runKeyEnd},
              {names[3], &StepSamples::runPageDown},
              {names[4], &StepSamples::runCtrlEnd},
              {names[5], &StepSamples::runResize},
              {names[6], &StepSamples::runFormat},
          },
          bytes <= kLargestReferenceRun);
    }
  }
}

void MeasureSpaces(const Options& options) {
  Measure(
      options, MakeWorkload(kSpacesDump, true, true), kSpacesDump, "10⁶ spaces", RunSpacesSteps,
      {
          {"keystroke in front of a row of spaces (A, Backspace)", &StepSamples::spacesKeyStart},
          {"keystroke behind a row of spaces (A, Backspace)", &StepSamples::spacesKeyEnd},
      });
}

void MeasurePeak(const Options& options, std::size_t bytes) {
  const QString size = QString::number(bytes);
  const long ours = PeakOfChild({"--peak", "ours", size});
  const long reference = options.reference && bytes <= kLargestReference
                             ? PeakOfChild({"--peak", "reference", size})
                             : 0;
  const auto mib = [](long kib) {
    return kib == 0 ? std::string("-") : Milliseconds(static_cast<double>(kib) / 1024) + " MiB";
  };
  const std::string ratio = ours == 0 || reference == 0
                                ? "-"
                                : Ratio(static_cast<double>(ours), static_cast<double>(reference));
  std::printf("| peak memory of paste + 格式化 | %s | %s | %s | %s |\n", SizeName(bytes).c_str(),
              mib(ours).c_str(), mib(reference).c_str(), ratio.c_str());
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
                 "usage: %s [--sizes 1M,16M] [--runs N] [--repeat N] [--no-memory] "
                 "[--no-reference] [--wall] [--phases formatted,run,spaces]\n"
                 "       %s --select-all [--today] [--sizes 1M,16M] [--runs N] [--wall]\n"
                 "       %s --bytes-in [--sizes 16M,64M] [--xxd 16M] [--runs N] [--wall]\n"
                 "       %s --modbus [--sizes 16M] [--runs N] [--repeat N] [--wall]\n"
                 "       %s --fields-plot [--runs N] [--wall]\n"
                 "       %s --peak ours|reference SIZE [--cycles N]\n",
                 argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  if (options->peakMode) {
    return bench::RunForPeak(*options->peakMode, options->peakSize, options->cycles);
  }
  if (options->bytesIn) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::vector<std::size_t> sizes =
        options->sizesGiven ? options->sizes : std::vector<std::size_t>{16 * kMiB, 64 * kMiB};
    bench::RunBytesIn(sizes, options->xxdSize, options->runs, options->clock);
    return 0;
  }
  if (options->modbus) {
    const std::vector<std::size_t> sizes =
        options->sizesGiven ? options->sizes : std::vector<std::size_t>{std::size_t{16} << 20};
    bench::RunModbusWindow(sizes, options->runs, options->repeat, options->clock);
    return 0;
  }
  if (options->fieldsPlot) {
    bench::RunFieldsPlot(options->runsGiven ? options->runs : 20, options->clock);
    return 0;
  }
  if (options->selectAll) {
    bench::RunSelectAll(options->sizes, options->runs, options->clock, options->today);
    return 0;
  }
  std::printf(
      "%d runs (the reference once from 4 MiB on, not past 16 MiB), %d of each small step per run; "
      "%s time in "
      "ms: median (min–max)\n\n",
      options->runs, options->repeat,
      options->clock == bench::Clock::kCpu ? "the process's CPU" : "wall");
  std::printf("| step | size | ours | bare QPlainTextEdit | ours/bare |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const std::size_t bytes : options->sizes) {
    bench::MeasureSize(*options, bytes);
  }
  if (options->spaces) {
    bench::MeasureSpaces(*options);
  }
  if (options->memory) {
    for (const std::size_t bytes : options->sizes) {
      bench::MeasurePeak(*options, bytes);
    }
  }
  return 0;
}
