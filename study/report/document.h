// SPDX-License-Identifier: Apache-2.0
// A document as the report's sections write it and every renderer reads it:
// a cover, numbered sections and annexes, and their blocks (headings,
// paragraphs, formulas, tables with caption and note, figures, a box left
// for the designer's words, the signature). Nothing here knows geotechnics,
// and nothing here knows a page: the HTML renderer lays out its own A4
// pages, an office program paginates a DOCX itself.
//
// Inline text is a small markup, the same for every renderer: characters
// are text, with XML's escapes &lt; &gt; &amp; &quot;, and the only
// elements are <sub>, <sup>, <b>, <code> and <span class="pass">,
// <span class="fail"> (a verdict). Text from outside (a title, a path, the
// designer's words) enters it only through xmlText() (svg.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvanel::study::report {

// A table's cell: inline text, set right-aligned in a monospaced face when
// numeric.
struct Cell {
  std::string text;
  bool numeric = false;
};

struct Table {
  std::string caption;            // after "Tabella N – "
  std::vector<std::string> head;  // one heading a column, repeated on every page the table takes
  std::vector<std::vector<Cell>> rows;
  std::string note;  // under the table
};

enum class BlockKind {
  kHeading,     // a section's or an annex's title, in the contents
  kSubheading,  // a heading within a section
  kParagraph,
  kFormula,     // a formula or a formula with its numbers, indented
  kTable,
  kFigure,      // an SVG drawing with its caption
  kBlankBox,    // an empty frame for what the designer writes by hand
  kSignature,   // the designer's name, the stamp and signature, place and date
};

struct Block {
  BlockKind kind = BlockKind::kParagraph;
  std::string text;      // inline text: the heading, paragraph or formula; a figure's caption
  bool fails = false;    // a paragraph that states that the computation failed
  bool outside = false;  // a paragraph of text from outside, which may be cut at any blank between pages
  bool annex = false;    // a heading of an annex, which starts a page
  int section = 0;       // a heading's place in the contents, from 1
  int number = 0;        // a table's or a figure's number
  Table table;
  std::string svg;  // a figure: a complete SVG document
};

// The words a renderer writes of its own, in the document's language.
struct Words {
  std::string table = "Tabella", figure = "Figura", continued = " (segue)", contents = "Indice";
  std::string designer = "Il progettista", stamp = "Timbro", signature = "Firma", placeAndDate = "Luogo e data: ";
  std::string page = "Pagina", of = "di";
};

struct Document {
  std::string language = "it";  // BCP 47
  std::string title;             // plain text
  std::string kind;              // above the title on the cover: "RELAZIONE DI CALCOLO GEOTECNICA"
  std::string subtitle;          // under it
  std::vector<std::pair<std::string, std::string>> cover;  // label and value, plain text
  std::string designer;          // plain text, may be empty
  Words words;
  std::vector<Block> blocks;
};

// The text a reader sees of inline text: elements dropped, escapes decoded.
std::string plainOf(const std::string& text);

// Inline text cut into runs of one style, as a word processor holds it.
struct TextRun {
  std::string text;  // plain, decoded
  bool sub = false, sup = false, bold = false, code = false, fails = false;
};
std::vector<TextRun> runsOf(const std::string& text);

}  // namespace korvanel::study::report
