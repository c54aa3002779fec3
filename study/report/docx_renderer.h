// SPDX-License-Identifier: Apache-2.0
// A document as an editable Office Open XML word-processing file (DOCX,
// ISO/IEC 29500), for the office that assembles the full relazione in Word
// or LibreOffice: headings of named styles the office can restyle, tables
// with their header repeated on every page, formulas as text, the charts as
// pictures, page numbers and the contents as fields the program updates.
#pragma once

#include <string>

#include "study/report/document.h"

namespace korvanel::study::report {

// The DOCX file's bytes; empty when the package could not be made.
std::string renderDocx(const Document& doc);

}  // namespace korvanel::study::report
