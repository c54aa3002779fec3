// SPDX-License-Identifier: Apache-2.0
// A document as one self-contained HTML file for a browser to print on A4:
// inline CSS and SVG, no script, nothing fetched from another file or host;
// its pages laid out here, so that the contents give the printed pages.
#pragma once

#include <string>

#include "study/report/document.h"

namespace korvanel::study::report {

std::string renderHtml(const Document& doc);

}  // namespace korvanel::study::report
