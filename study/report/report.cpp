// SPDX-License-Identifier: Apache-2.0
#include "study/report/report.h"

#include "study/report/docx_renderer.h"
#include "study/report/html_renderer.h"
#include "study/report/report_builder.h"

namespace korvanel::study {

ReportFormat reportFormatFor(const std::string& path) {
  constexpr std::string_view kDocx = ".docx";
  if (path.size() < kDocx.size()) return ReportFormat::kHtml;
  for (std::size_t i = 0; i < kDocx.size(); ++i) {
    char c = path[path.size() - kDocx.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kDocx[i]) return ReportFormat::kHtml;
  }
  return ReportFormat::kDocx;
}

report::Document buildReport(const ReportInput& in) { return report::Report(in).build(); }

std::string renderReport(const ReportInput& in, ReportFormat format) {
  const report::Document doc = buildReport(in);
  return format == ReportFormat::kDocx ? report::renderDocx(doc) : report::renderHtml(doc);
}

}  // namespace korvanel::study
