// SPDX-License-Identifier: Apache-2.0
#include "report/report.h"

#include <string_view>

#include "console/console_error.h"
#include "runtime/sites.h"

namespace korvanel {
namespace {

constexpr std::string_view kSeparator =
    "______________________________________________________________________";
static_assert(kSeparator.size() == 70);

// Writes the items of one line; each call appends to the same statement.
// Once a check has stopped the run, every later call writes nothing.
class Line {
 public:
  explicit Line(ConsoleOutput& out) : out_(out) {}
  Line& text(std::string_view s) {
    if (!stop_.stopped) out_.writeText(s);
    return *this;
  }
  Line& tab() {
    if (!stop_.stopped) out_.writeChar('\t');
    return *this;
  }
  // A factor, ratio, length or unit weight: width 7, 3 decimals.
  Line& ratio(double v) {
    if (!stop_.stopped) out_.writeReal(v, 7, 3);
    return *this;
  }
  // A pressure, stress, modulus or rigidity index: width 7, 2 decimals.
  Line& pressure(double v) {
    if (!stop_.stopped) out_.writeReal(v, 7, 2);
    return *this;
  }
  // Closes the statement with CR LF and checks it.
  void end(int lineNumber) {
    if (stop_.stopped) return;
    out_.endLine();
    stop_ = checkIo(site::reportLine(lineNumber));
  }
  RunStop stop() const { return stop_; }

 private:
  ConsoleOutput& out_;
  RunStop stop_;
};

}  // namespace

RunStop writeReport(ConsoleOutput& out, const BearingResults& r) {
  Line line(out);
  line.end(1);
  line.end(2);
  line.text(kSeparator).end(3);
  line.text("Condizioni ideali").tab().text("+ ecc. + incl. carico").tab().text("+ incl. piano camp.").end(4);
  line.text("Kp     : ").ratio(r.Kp).tab().text("B\"     : ").ratio(r.Bred).text(" m").tab()
      .text("Bq     : ").ratio(r.Bq).end(5);
  line.text("GamM   : ").ratio(r.GamM).text(" KN/mc").tab().text("m      : ").ratio(r.m).tab()
      .text("Bc     : ").ratio(r.Bc).end(6);
  line.text("Nq     : ").ratio(r.Nq).tab().text("TanT   : ").ratio(r.TanT).tab()
      .text("Bg     : ").ratio(r.Bg).end(7);
  line.text("Nc     : ").ratio(r.Nc).tab().text("Iq     : ").ratio(r.Iq).tab()
      .text("Qlim   : ").pressure(r.QlimGround).text(" KN/mq").end(8);
  line.text("Ng     : ").ratio(r.Ng).tab().text("Ic     : ").ratio(r.Ic).end(9);
  line.text("Qlim   : ").pressure(r.QlimIdeal).text(" KN/mq").tab().text("Ig     : ").ratio(r.Ig).end(10);
  line.tab().tab().tab().text("Qlim   : ").pressure(r.QlimLoad).text(" KN/mq").end(11);
  line.end(12);
  line.tab().text(r.VerdictIdeal).tab().tab().text(r.VerdictLoad).tab().tab().text(r.VerdictGround).end(13);
  line.end(14);
  line.text(kSeparator).end(15);
  line.text("Qese   : ").pressure(r.Qese).tab().text("Ir,crit: ").pressure(r.IrCrit).tab()
      .text("Ir     : ").pressure(r.Ir).end(16);
  line.text("SigPv  : ").pressure(r.SigPv).tab().text("SigPh  : ").pressure(r.SigPh).tab()
      .text("SigPm  : ").pressure(r.SigPm).text(" KN/mq").end(17);
  line.text("E      : ").pressure(r.E).tab().text("G      : ").pressure(r.G).text(" KN/mq").end(18);
  line.end(19);
  line.tab().text(r.FailureMode).end(20);
  return line.stop();
}

}  // namespace korvanel
