// korvanel-study: the calculator's engine over many cases, for design studies.
//
// Reads case files as the calculator reads its standard input, applies --set
// and --vary, computes every point with the same engine (the same doubles),
// and writes a CSV, a design chart, or the required width of each point.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/standard_io.h"
#include "runtime/checked.h"
#include "study/study_case.h"
#include "study/study_chart.h"
#include "study/study_csv.h"
#include "study/study_eval.h"
#include "study/study_fields.h"
#include "study/study_output.h"
#include "study/study_values.h"

namespace korvanel::study {
namespace {

constexpr const char* kProgram = "korvanel-study";
constexpr std::size_t kMaxValuesPerVary = 1000000;
// Points per unit of work. Claiming and handing over take a lock once per chunk, not once per
// point.
constexpr std::size_t kChunkPoints = 512;

// Thrown by usageFail and caught in runStudy, which prints the message and returns 2.
struct UsageError {
  std::string message;
};

// One --vary option: values[i] goes into the input, and texts[i] labels its curve in the chart.
struct Vary {
  int field = 0;
  std::vector<double> values;
  std::vector<std::string> texts;
};

struct Study {
  std::vector<CaseFile> cases;
  // Pairs of an index into kInputFields and the value that replaces the field in every case.
  std::vector<std::pair<int, double>> sets;
  std::vector<Vary> varies;
  WidthSearch search;
  bool safetyFactorGiven = false;
  unsigned jobs = 1;
  std::size_t gridSize() const {
    // Starts at 1, so a study without --vary has one point per case; 13 widths and 3 depths give
    // 39.
    std::size_t size = 1;
    for (const Vary& v : varies) size *= v.values.size();
    return size;
  }
};

// Does not return, so callers may use what they have just checked, such as the optional in
// fieldAssignment.
void usageFail(const std::string& message) { throw UsageError{message}; }

// "NAME=TEXT" split at the first '='; the name must be an input field.
std::pair<int, std::string> fieldAssignment(const std::string& option, const std::string& given) {
  const std::size_t eq = given.find('=');
  if (eq == std::string::npos) usageFail(option + " " + given + ": expected NAME=VALUE");
  const std::string name = given.substr(0, eq);
  const std::optional<int> field = findInputField(name);
  if (!field) usageFail(option + " " + given + ": no field '" + name + "'; the fields are " + inputFieldList());
  // The text may be empty here; whether it is a valid value is decided by the parser that receives
  // it.
  return {*field, given.substr(eq + 1)};
}

// Human-readable progress on a terminal, for studies longer than a second.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total), enabled_(platform::isConsole(platform::kStandardError)) {}
  void update(std::size_t done) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // last_ starts equal to start_, so the first limit governs the first line and the second limit
    // the spacing after it.
    if (elapsed < 1.0 || now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double rate = static_cast<double>(done) / elapsed;
    // A rate of zero would divide by zero, so the remaining time is shown as 0 then.
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    // The carriage return rewrites the same terminal line, and the trailing blanks cover the tail
    // of a longer one.
    std::fprintf(stderr, "\r%s: %zu/%zu points, %.0f/s, %.0f s left   ", kProgram, done, total_, rate, left);
    shown_ = true;
  }
  void finish() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  std::size_t total_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  // Initialised from start_, which therefore has to stay declared before it.
  std::chrono::steady_clock::time_point last_ = start_;
};

// What the chart needs of one point.
struct ChartPoint {
  // Position within the grid of varied values, from which buildChart recovers the index of each
  // field.
  std::size_t grid;
  // Empty where the computation did not get that far; the curve has a gap there.
  std::optional<double> ideal, load, ground, qese, lowest, requiredB;
};

struct Chunk {
  std::string csv;
  std::vector<ChartPoint> chart;
  // Marks a filled slot. A default chunk is not ready, so resetting a slot to Chunk{} also frees
  // it.
  bool ready = false;
};

// Worker threads claim chunk numbers from an atomic counter, compute them in any order and leave
// them in a ring of slots; the calling thread takes them out in order. mutex_ guards slots_ and
// written_, ready_ announces a filled slot and space_ a freed one. The counter is never reset, so
// an object serves one run. The Study is held by reference and must outlive it.
class Runner {
 public:
  Runner(const Study& study, bool wantChart) : study_(study), wantChart_(wantChart) {
    total_ = study.cases.size() * study.gridSize();
    // Rounded up: 1200 points give 1711 / 512 = 3 chunks, the last one with 176 points.
    chunks_ = (total_ + kChunkPoints - 1) / kChunkPoints;
    // Four chunks per thread, so a worker can go on while the next chunk in order is still being
    // computed.
    window_ = std::max<std::size_t>(4, 4 * study.jobs);
    slots_.resize(window_);
  }

  // Computes every point on `jobs` threads and hands the chunks to `sink` in
  // order; at most `window_` chunks are held at any time.
  template <class Sink>
  void run(Sink sink) {
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < study_.jobs; ++j) workers.emplace_back([this] { work(); });
    Progress progress(total_);
    for (std::size_t next = 0; next < chunks_; ++next) {
      Chunk chunk;
      {
        std::unique_lock lock(mutex_);
        // Waits for this one chunk, even if later ones are already in their slots.
        ready_.wait(lock, [&] { return slots_[next % window_].ready; });
        chunk = std::move(slots_[next % window_]);
        slots_[next % window_] = Chunk{};
        // Moves the window on by one: chunk next + window_ may now use the slot just emptied.
        written_ = next + 1;
      }
      // Everyone is woken because each worker waits for its own index, and a single wake-up could
      // reach one that still has to wait.
      space_.notify_all();
      // Runs in the calling thread with the lock released, so slow output does not block the
      // workers while the window has room.
      sink(chunk);
      // The last chunk may be short, so the count is capped at the total.
      progress.update(std::min(total_, (next + 1) * kChunkPoints));
    }
    // Each worker leaves by itself once the counter has passed the last chunk; none can still be
    // waiting, since all chunks have been taken.
    for (std::thread& w : workers) w.join();
    progress.finish();
  }

  std::size_t total() const { return total_; }

 private:
  void work() {
    for (;;) {
      const std::size_t index = claimed_.fetch_add(1);
      if (index >= chunks_) return;
      {
        std::unique_lock lock(mutex_);
        // With a window of 8, chunk 8 waits until chunk 0 has been taken out of the same slot, so
        // no filled slot is overwritten. The chunk the calling thread waits for lies inside the
        // window, so its worker is not held up here and the run cannot lock up.
        space_.wait(lock, [&] { return index < written_ + window_; });
      }
      // Computed without the lock; compute() is const and only reads the shared study.
      Chunk chunk = compute(index);
      chunk.ready = true;
      {
        std::lock_guard lock(mutex_);
        slots_[index % window_] = std::move(chunk);
      }
      ready_.notify_all();
    }
  }

  Chunk compute(std::size_t index) const {
    Chunk chunk;
    const std::size_t grid = study_.gridSize();
    const std::size_t end = std::min(total_, (index + 1) * kChunkPoints);
    for (std::size_t i = index * kChunkPoints; i < end; ++i) {
      // Points are numbered case by case, with the whole grid of one case before the next.
      const CaseFile& c = study_.cases[i / grid];
      const std::size_t g = i % grid;
      FoundationCase input = c.input;
      // Applied before the varied values; a field cannot be in both, as runStudy refuses a second
      // use.
      for (const auto& [field, value] : study_.sets) input.*kInputFields[static_cast<std::size_t>(field)].member = value;
      // The grid number is split into one index per varied field, the first changing fastest. With
      // 3 and 2 values, g = 4 gives 4 % 3 = 1 for the first field and 4 / 3 = 1 for the second.
      std::size_t rest = g;
      for (const Vary& v : study_.varies) {
        input.*kInputFields[static_cast<std::size_t>(v.field)].member = v.values[rest % v.values.size()];
        rest /= v.values.size();
      }
      // A failed read travels with the case, so each of its grid points yields a row with that
      // failure.
      const PointResult point = evaluatePoint(input, c.inputsRead, c.readFailure, study_.search);
      appendCsvRow(chunk.csv, c.name, point, study_.search.enabled);
      if (wantChart_) {
        // The five pressures start empty and are filled below only if the computation got past
        // Qese.
        ChartPoint cp{g, {}, {}, {}, {}, {}, point.requiredB};
        const BearingResults& r = point.results;
        if (isComputed(site::kQese + 1, point.failure)) {
          cp.ideal = r.QlimIdeal;
          cp.load = r.QlimLoad;
          cp.ground = r.QlimGround;
          cp.qese = r.Qese;
          cp.lowest = lowestLimit(r);
        }
        chunk.chart.push_back(cp);
      }
    }
    return chunk;
  }

  // Not changed after construction, so the workers read it without a lock.
  const Study& study_;
  bool wantChart_;
  std::size_t total_ = 0;
  std::size_t chunks_ = 0;
  std::size_t window_ = 0;
  // Atomic, so that no two workers receive the same chunk; it runs past chunks_ when the workers
  // finish.
  std::atomic<std::size_t> claimed_{0};
  // Number of chunks taken out of the slots, which is also the index of the next one due.
  std::size_t written_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable space_;
  std::vector<Chunk> slots_;  // chunk i waits in slot i % window_
};

// The axis label, such as "B [m]"; a field without a unit gives its bare name.
std::string unitOf(int field) {
  const std::string_view unit = kInputFields[static_cast<std::size_t>(field)].unit;
  return std::string(kInputFields[static_cast<std::size_t>(field)].name) +
         (unit.empty() ? "" : " [" + std::string(unit) + "]");
}

// Uses the CSV format, so a value reads the same in the chart and in the table.
std::string shortNumber(double v) {
  std::string s;
  appendNumber(s, v);
  return s;
}

// Builds one of three charts: the required width against the first field, all pressures against a
// single varied field, or the lowest limit and Qese with a curve for each value of a second field.
// It needs at least one case and one --vary, which runStudy ensures. The points must be in grid
// order, as the runner delivers them, for the curves to run along x.
Chart buildChart(const Study& study, const std::vector<ChartPoint>& points) {
  Chart chart;
  const CaseFile& c = study.cases.front();
  chart.title = std::string(kProgram) + ": " + c.name;
  const Vary& first = study.varies[0];
  chart.xLabel = unitOf(first.field);
  // The inputs that shape the curves, as they stand for every point.
  FoundationCase fixed = c.input;
  for (const auto& [field, value] : study.sets) fixed.*kInputFields[static_cast<std::size_t>(field)].member = value;
  for (const char* name : {"B", "D", "Fi", "C", "V", "H", "ecc", "omega", "Zw", "Gam1", "Gam2", "BsuL"}) {
    const int field = *findInputField(name);
    // A varied field has no single value to show, so the subtitle leaves it out.
    if (std::any_of(study.varies.begin(), study.varies.end(), [&](const Vary& v) { return v.field == field; })) continue;
    // The search replaces B at the points it solves, so the B of the file would mislead here.
    if (study.search.enabled && std::string(name) == "B") continue;
    if (!chart.subtitle.empty()) chart.subtitle += "  ";
    chart.subtitle += std::string(name) + "=" + shortNumber(fixed.*kInputFields[static_cast<std::size_t>(field)].member);
  }
  const std::size_t n1 = first.values.size();
  // The first field varies fastest: with 13 values, grid 15 has x index 2 and belongs to curve 1.
  const auto x = [&](const ChartPoint& p) { return first.values[p.grid % n1]; };
  static const char* kPalette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd", "#8c564b",
                                   "#e377c2", "#17becf", "#bcbd22", "#7f7f7f", "#393b79"};

  if (study.search.enabled) {
    chart.yLabel = "required width B [m]";
    chart.subtitle += "  F=" + shortNumber(study.search.safetyFactor);
    // One curve for each value of the second field, or a single curve without one; p.grid / n1 is
    // then 0 for every point.
    const std::size_t curves = study.varies.size() > 1 ? study.varies[1].values.size() : 1;
    for (std::size_t k = 0; k < curves; ++k) {
      ChartSeries s;
      s.label = study.varies.size() > 1 ? std::string(kInputFields[static_cast<std::size_t>(study.varies[1].field)].name) +
                                              " = " + study.varies[1].texts[k]
                                        : "required B";
      // The eleventh curve takes the colour of the first again.
      s.colour = kPalette[k % 10];
      for (const ChartPoint& p : points) {
        // An empty requiredB is passed on as a gap in the curve.
        if (p.grid / n1 == k) s.points.emplace_back(x(p), p.requiredB);
      }
      chart.series.push_back(std::move(s));
    }
    return chart;
  }

  chart.yLabel = "pressure [kN/m\xC2\xB2]";
  if (study.varies.size() == 1) {
    // The member pointer selects which pressure of the points becomes the curve.
    const auto series = [&](const char* label, const char* colour, std::optional<double> ChartPoint::*value,
                            bool dashed, bool dotted) {
      ChartSeries s;
      s.label = label;
      s.colour = colour;
      s.dashed = dashed;
      s.dotted = dotted;
      for (const ChartPoint& p : points) s.points.emplace_back(x(p), p.*value);
      chart.series.push_back(std::move(s));
    };
    series("Qlim ideal", "#1f77b4", &ChartPoint::ideal, false, false);
    series("Qlim load", "#ff7f0e", &ChartPoint::load, false, false);
    series("Qlim ground", "#2ca02c", &ChartPoint::ground, false, false);
    series("Qese = V/B", "#d62728", &ChartPoint::qese, true, false);
    // Drawn only when the user named a factor, so the default of 3 adds no curve unasked.
    if (study.safetyFactorGiven) {
      ChartSeries s;
      s.label = "QlimMin / " + shortNumber(study.search.safetyFactor);
      s.colour = "#9467bd";
      s.dotted = true;
      for (const ChartPoint& p : points) {
        s.points.emplace_back(x(p), p.lowest ? std::optional<double>(*p.lowest / study.search.safetyFactor)
                                             : std::nullopt);
      }
      chart.series.push_back(std::move(s));
    }
    return chart;
  }

  const Vary& second = study.varies[1];
  for (std::size_t k = 0; k < second.values.size(); ++k) {
    ChartSeries s;
    s.label = "QlimMin, " + std::string(kInputFields[static_cast<std::size_t>(second.field)].name) + " = " +
              second.texts[k];
    s.colour = kPalette[k % 10];
    for (const ChartPoint& p : points) {
      if (p.grid / n1 == k) s.points.emplace_back(x(p), p.lowest);
    }
    chart.series.push_back(std::move(s));
  }
  // Qese = V / B changes with the second field only when it is V or B.
  const bool qeseVaries = second.field == *findInputField("V") || second.field == *findInputField("B");
  // When V and B stay fixed along the second field, all Qese curves would coincide; one is drawn,
  // from the points with index 0.
  const std::size_t qeseCurves = qeseVaries ? second.values.size() : 1;
  for (std::size_t k = 0; k < qeseCurves; ++k) {
    ChartSeries s;
    s.label = qeseVaries ? "Qese, " + std::string(kInputFields[static_cast<std::size_t>(second.field)].name) + " = " +
                               second.texts[k]
                         : "Qese = V/B";
    // Qese shares the colour of the limit curve for the same value and differs by its dashes; a
    // single Qese curve has a colour of its own.
    s.colour = qeseVaries ? kPalette[k % 10] : "#d62728";
    s.dashed = true;
    for (const ChartPoint& p : points) {
      if (p.grid / n1 == k) s.points.emplace_back(x(p), p.qese);
    }
    chart.series.push_back(std::move(s));
  }
  return chart;
}

std::string helpFooter() {
  std::string text =
      "\nFields (case-sensitive), in the order of the lines of a case file:\n";
  for (const InputField& f : kInputFields) {
    char line[160];
    // The views are copied to strings because %s needs a terminating zero, which a string_view
    // does not promise.
    std::snprintf(line, sizeof line, "  %-6s %-8s %s\n", std::string(f.name).c_str(),
                  f.unit.empty() ? "-" : std::string(f.unit).c_str(), std::string(f.meaning).c_str());
    text += line;
  }
  text +=
      "\nA case file holds the fifteen answers of the calculator, one per line; anything\n"
      "after the number and a blank is ignored, a missing value counts as 0.\n"
      "\nWarnings (CSV column 'warnings', ';'-separated):\n"
      "  ecc>B/6            the resultant lies outside the middle third of the width\n"
      "  Bred<=0            the reduced width B - 2 ecc is zero or negative\n"
      "  H/V>tanFi          the load inclination exceeds the friction angle (sliding)\n"
      "  omega>=Fi          the ground slope is as steep as the friction angle or steeper\n"
      "  Zw<0               the water table stands above the ground surface\n"
      "  Fi=0,C>0           no friction with cohesion: Nc is undefined and the case fails\n"
      "  no-width-in-range  --required-width: no width of the range carries the load\n"
      "\nExit status: 0 done; 1 a case file could not be read or holds a malformed number\n"
      "(the other cases are still computed and written); 2 usage error.\n"
      "\nExample:\n"
      "  korvanel-study examples/worked-example.txt --vary B=1:4:0.25 --vary D=1,1.5,2 \\\n"
      "      --csv study.csv --chart study.svg\n";
  return text;
}

// Works in stages: parse the options, check and expand them, read the cases, then compute and
// write. Usage errors return 2 before any case is read or any output opened.
int runStudy(int argc, char** argv) {
  CLI::App app{"Design studies on the korvanel bearing-capacity engine: batches of case files,\n"
               "parameter sweeps, the required width, CSV and an SVG design chart.",
               kProgram};
  app.footer(helpFooter());
  app.set_version_flag("--version", std::string(kProgram) + " " KORVANEL_VERSION);
  std::vector<std::string> casePaths;
  std::vector<std::string> setTexts;
  std::vector<std::string> varyTexts;
  std::string csvPath;
  std::string chartPath;
  bool requiredWidth = false;
  double safetyFactor = 3;
  std::string widthRange = "0.25:10:0.05";
  // hardware_concurrency() may return 0 when the number is unknown; at least one thread is needed.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  app.add_option("cases", casePaths, "case files ('-' for standard input)")->required();
  app.add_option("--set", setTexts, "NAME=VALUE: override a field for every case")->type_name("NAME=VALUE");
  app.add_option("--vary", varyTexts,
                 "NAME=FROM:TO:STEP (inclusive, decimal steps) or NAME=V1,V2,...; up to two, the first "
                 "varying fastest")
      ->type_name("NAME=VALUES");
  app.add_option("--csv", csvPath, "write the CSV to FILE (default: standard output)")->type_name("FILE");
  app.add_option("--chart", chartPath, "write an SVG design chart to FILE")->type_name("FILE.svg");
  app.add_flag("--required-width", requiredWidth,
               "find the smallest B of --width-range with Qese < QlimMin / F at each point");
  // The option is kept because only its count tells a given 3 from the default 3.
  auto* factorOption = app.add_option("--safety-factor", safetyFactor, "F for --required-width and the chart (default 3)")
                           ->check(CLI::PositiveNumber)
                           ->type_name("F");
  app.add_option("--width-range", widthRange, "FROM:TO:STEP of the width search (default 0.25:10:0.05)")
      ->type_name("RANGE");
  app.add_option("--jobs", jobs, "threads (default: the number of processors)")->check(CLI::Range(1u, 256u));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version are exceptions in CLI11; exit() prints the text and returns the status for
    // it.
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s (see --help)\n", kProgram, e.what());
    return 2;
  }

  Study study;
  study.jobs = jobs;
  study.search.enabled = requiredWidth;
  study.search.safetyFactor = safetyFactor;
  study.safetyFactorGiven = factorOption->count() > 0;
  try {
    // One mark per field, shared by --set and --vary, so a field has at most one source besides
    // the case file.
    std::vector<bool> used(kInputFields.size(), false);
    const auto claim = [&](int field, const std::string& option, const std::string& given) {
      if (used[static_cast<std::size_t>(field)]) {
        usageFail(option + " " + given + ": " + std::string(kInputFields[static_cast<std::size_t>(field)].name) +
                  " is given twice");
      }
      used[static_cast<std::size_t>(field)] = true;
    };
    for (const std::string& given : setTexts) {
      const auto [field, text] = fieldAssignment("--set", given);
      claim(field, "--set", given);
      double value = 0;
      std::string error;
      if (!readValue(text, value, error)) usageFail("--set " + given + ": " + error);
      study.sets.emplace_back(field, value);
    }
    // The chart has room for two: one field along x and one across the curves.
    if (varyTexts.size() > 2) usageFail("--vary: at most two fields can vary");
    for (const std::string& given : varyTexts) {
      const auto [field, text] = fieldAssignment("--vary", given);
      claim(field, "--vary", given);
      Vary vary;
      vary.field = field;
      std::string error;
      // A colon means a range FROM:TO:STEP, anything else a list of values.
      const bool ok = text.find(':') != std::string::npos
                          ? expandRange(text, vary.values, vary.texts, error, kMaxValuesPerVary)
                          : expandList(text, vary.values, vary.texts, error);
      if (!ok) usageFail(given + ": " + error);
      study.varies.push_back(std::move(vary));
    }
    if (requiredWidth) {
      // Checked after both loops, when every --set and --vary has made its mark.
      if (used[static_cast<std::size_t>(*findInputField("B"))]) {
        usageFail("--required-width: B is the unknown; it cannot be set or varied");
      }
      std::vector<std::string> texts;
      std::string error;
      if (!expandRange(widthRange, study.search.widths, texts, error, kMaxValuesPerVary)) {
        usageFail("--width-range " + widthRange + ": " + error);
      }
    }
    if (!chartPath.empty()) {
      if (study.varies.empty()) usageFail("--chart: a chart needs at least one --vary for its x axis");
      // Counts the paths given, not the cases read; one that cannot be read is caught further
      // down.
      if (casePaths.size() != 1) usageFail("--chart: a chart shows one case file");
    }
    if (std::count(casePaths.begin(), casePaths.end(), "-") > 1) {
      usageFail("standard input ('-') can be read only once");
    }
    // Compares the names as typed, so two spellings of one path are not recognised as equal.
    if (!csvPath.empty() && csvPath != "-" && csvPath == chartPath) usageFail("--csv and --chart name the same file");
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.message.c_str());
    return 2;
  }

  int status = 0;
  for (const std::string& path : casePaths) {
    CaseFile c;
    std::string message;
    // A case that cannot be read is reported and left out; the others go on, and status keeps the
    // 1 for the end.
    if (!readCaseFile(path, c, message)) {
      std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
      status = 1;
      continue;
    }
    study.cases.push_back(std::move(c));
  }
  // Without a chart, an empty list is allowed: the CSV then holds only the header and the status
  // is 1.
  if (!chartPath.empty() && study.cases.empty()) {
    std::fprintf(stderr, "%s: no chart: the case could not be read\n", kProgram);
    return 1;
  }

  // Set up before the first output file is opened.
  removeTemporaryFilesOnSignal();
  const bool toStdout = csvPath.empty() || csvPath == "-";
  AtomicFile csvFile;
  std::string error;
  if (!toStdout && !csvFile.open(csvPath, error)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  // The header waits in the same buffer as the rows, so it is the first thing written.
  std::string pending = csvHeader(requiredWidth);
  bool writeFailed = false;
  const auto flush = [&](bool force) {
    // Rows are collected until 64 KiB are pending, which keeps the number of writes low; force
    // sends the remainder at the end.
    if (writeFailed || (!force && pending.size() < (1u << 16))) return;
    if (toStdout) {
      const int failed = platform::writeAll(platform::kStandardOutput, pending.data(), pending.size());
      if (failed != 0) {
        error = "standard output: cannot write: " + platform::errorText(failed);
        writeFailed = true;
      }
    } else if (!csvFile.write(pending, error)) {
      writeFailed = true;
    }
    pending.clear();
  };

  std::vector<ChartPoint> chartPoints;
  Runner runner(study, !chartPath.empty());
  // The sink runs in this thread, chunk after chunk, so pending and chartPoints need no lock and
  // the rows keep the order of the points.
  runner.run([&](Chunk& chunk) {
    pending += chunk.csv;
    flush(false);
    for (ChartPoint& p : chunk.chart) chartPoints.push_back(p);
  });
  flush(true);
  // The file is committed only after every write has succeeded.
  if (!writeFailed && !toStdout && !csvFile.commit(error)) writeFailed = true;
  if (writeFailed) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  if (!chartPath.empty()) {
    AtomicFile chartFile;
    // Needs the complete set of points, so the chart is made after the run and after the CSV is
    // finished; an error here leaves the CSV in place.
    const std::string svg = renderChart(buildChart(study, chartPoints));
    if (!chartFile.open(chartPath, error) || !chartFile.write(svg, error) || !chartFile.commit(error)) {
      std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
      return 1;
    }
  }
  // Either 0, or 1 when a case was left out although the rest was written.
  return status;
}

}  // namespace
}  // namespace korvanel::study

int main(int argc, char** argv) {
  // Bytes out unchanged (no CR added on Windows); a reader that goes away
  // gives a write error instead of ending the process.
  korvanel::platform::prepareStandardStreams();
  return korvanel::study::runStudy(argc, argv);
}
