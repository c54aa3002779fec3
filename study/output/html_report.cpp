// SPDX-License-Identifier: Apache-2.0
#include "study/output/html_report.h"

#include "study/output/report_document.h"

namespace korvanel::study {

std::string renderReport(const ReportInput& in) { return report_html::Report(in).render(); }

}  // namespace korvanel::study
