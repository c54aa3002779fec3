// SPDX-License-Identifier: Apache-2.0
#include "study/report/docx_renderer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "study/output/svg.h"
#include "study/report/measure.h"
#include "study/report/zip_archive.h"

namespace korvanel::study::report {

namespace {

// A4 in twentieths of a point, with the HTML report's margins (18 mm top,
// 16 mm at the sides, 20 mm at the foot); a millimetre is 1440/25.4 twips
// and 36000 EMU.
constexpr int kPageWidth = 11906, kPageHeight = 16838;
constexpr int kMarginTop = 1020, kMarginSide = 907, kMarginBottom = 1134;
constexpr int kTextWidth = kPageWidth - 2 * kMarginSide;
constexpr long kEmuPerTwip = 635;

constexpr const char* kWordNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string text(const std::string& plain) { return xmlText(plain); }

// A run of plain text in the given run properties.
std::string run(const std::string& plain, const std::string& properties = "") {
  std::string out = "<w:r>";
  if (!properties.empty()) out += "<w:rPr>" + properties + "</w:rPr>";
  // Tabs and line ends are not in the report's text; every blank is kept.
  return out + "<w:t xml:space=\"preserve\">" + text(plain) + "</w:t></w:r>";
}

// Inline text as runs, each with its style.
std::string runs(const std::string& inline_, bool bold = false, bool mono = false) {
  std::string out;
  for (const TextRun& r : runsOf(inline_)) {
    std::string properties;
    if (r.code || mono) properties += "<w:rStyle w:val=\"Code\"/>";
    if (r.bold || bold) properties += "<w:b/>";
    if (r.fails) properties += "<w:u w:val=\"single\"/>";
    if (r.sub) properties += "<w:vertAlign w:val=\"subscript\"/>";
    if (r.sup) properties += "<w:vertAlign w:val=\"superscript\"/>";
    out += run(r.text, properties);
  }
  return out;
}

std::string paragraph(const std::string& style, const std::string& content, const std::string& more = "") {
  return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/>" + more + "</w:pPr>" + content + "</w:p>";
}

// A field: its instruction, and the result shown until it is updated.
std::string field(const std::string& instruction, const std::string& shown, bool dirty = false) {
  return std::string("<w:r><w:fldChar w:fldCharType=\"begin\"") + (dirty ? " w:dirty=\"true\"" : "") +
         "/></w:r><w:r><w:instrText xml:space=\"preserve\"> " + instruction +
         " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run(shown) +
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::string render() {
    std::string body = cover() + contents();
    for (const Block& b : doc_.blocks) body += block(b);
    body += "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/><w:pgSz w:w=\"" +
            std::to_string(kPageWidth) + "\" w:h=\"" + std::to_string(kPageHeight) + "\"/><w:pgMar w:top=\"" +
            std::to_string(kMarginTop) + "\" w:right=\"" + std::to_string(kMarginSide) + "\" w:bottom=\"" +
            std::to_string(kMarginBottom) + "\" w:left=\"" + std::to_string(kMarginSide) +
            "\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr>";
    const std::string document =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kWordNs +
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
        " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
        body + "</w:body></w:document>\n";
    std::vector<ZipEntry> entries;
    entries.push_back({"[Content_Types].xml", contentTypes()});
    entries.push_back({"_rels/.rels", packageRelationships()});
    entries.push_back({"docProps/core.xml", coreProperties()});
    entries.push_back({"word/document.xml", document});
    entries.push_back({"word/_rels/document.xml.rels", documentRelationships()});
    entries.push_back({"word/styles.xml", styles()});
    entries.push_back({"word/settings.xml", settings()});
    entries.push_back({"word/footer1.xml", footer()});
    for (std::size_t i = 0; i < figures_.size(); ++i) {
      entries.push_back({"word/media/figure" + std::to_string(i + 1) + ".svg", figures_[i]});
    }
    return zipArchive(entries);
  }

 private:
  std::string cover() const {
    std::string out = paragraph("CoverKind", run(doc_.kind)) + paragraph("Title", run(doc_.title)) +
                      paragraph("Subtitle", run(doc_.subtitle));
    Table t;
    for (const auto& [label, value] : doc_.cover) t.rows.push_back({Cell{xmlText(label)}, Cell{xmlText(value)}});
    out += table(t, {3000, kTextWidth - 3000}, true);
    return out + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  }

  // The contents: each heading's title, a link to it, and its page as a
  // PAGEREF field to the heading's bookmark, which Word updates on opening
  // (settings.xml asks it to) and LibreOffice computes as it lays out the
  // pages. A TOC field would not do: LibreOffice shows a TOC's entries as
  // they were saved, and the pages are not known until the office paginates.
  std::string contents() const {
    std::string out = paragraph("TOCHeading", run(doc_.words.contents));
    for (const Block& b : doc_.blocks) {
      if (b.kind != BlockKind::kHeading) continue;
      const std::string anchor = "_Toc" + std::to_string(b.section);
      out += paragraph("TOC1", "<w:hyperlink w:anchor=\"" + anchor + "\" w:history=\"1\">" + run(plainOf(b.text)) +
                                   "<w:r><w:tab/></w:r>" + field("PAGEREF " + anchor + " \\h", "?", true) +
                                   "</w:hyperlink>");
    }
    return out + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  }

  std::string block(const Block& b) {
    switch (b.kind) {
      case BlockKind::kHeading: {
        const std::string anchor = "_Toc" + std::to_string(b.section);
        const std::string id = std::to_string(b.section);
        return paragraph("Heading1",
                         "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + anchor + "\"/>" + runs(b.text) +
                             "<w:bookmarkEnd w:id=\"" + id + "\"/>",
                         b.annex ? "<w:pageBreakBefore/>" : "");
      }
      case BlockKind::kSubheading: return paragraph("Heading2", runs(b.text));
      case BlockKind::kParagraph: return paragraph(b.fails ? "Failure" : "BodyText", runs(b.text));
      case BlockKind::kFormula: return paragraph("Formula", runs(b.text));
      case BlockKind::kTable: {
        std::string out = paragraph("Caption", run(doc_.words.table + " " + std::to_string(b.number) + " \u2013 ") +
                                                   runs(b.table.caption));
        bool small = false;
        const std::vector<int> widths = columnWidths(b.table, small);
        out += table(b.table, widths, false, 0, small);
        if (!b.table.note.empty()) out += paragraph("TableNote", runs(b.table.note));
        return out;
      }
      case BlockKind::kFigure: return figure(b);
      case BlockKind::kBlankBox: {
        Table box;
        box.rows.push_back({Cell{}});
        return table(box, {kTextWidth}, false, 1927) + paragraph("BodyText", "");
      }
      case BlockKind::kSignature: {
        const Words& w = doc_.words;
        Table sign;
        sign.head = {xmlText(w.stamp), xmlText(w.signature)};
        sign.rows.push_back({Cell{}, Cell{}});
        return paragraph("BodyText", run(w.designer + (doc_.designer.empty() ? "" : ": " + doc_.designer)),
                         "<w:keepNext/>") +
               table(sign, {kTextWidth / 2, kTextWidth - kTextWidth / 2}, false, 1701) +
               paragraph("BodyText", run(w.placeAndDate + "______________________________"));
      }
    }
    return "";
  }

  // The columns' widths in twips, as the HTML report sets them; a table
  // whose numbers do not fit at 9 pt is set at 7.5 pt.
  static std::vector<int> columnWidths(const Table& t, bool& small) {
    bool squeezed = false;
    std::vector<double> mm = report::columnWidths(t, kTableFont, kCellPadding, squeezed);
    small = squeezed;
    if (small) mm = report::columnWidths(t, kSmallFont, kSmallPadding, squeezed);
    std::vector<int> widths;
    for (const double w : mm) widths.push_back(static_cast<int>(w * kTextWidth / kContentWidth));
    return widths;
  }

  // A table of the report's style: its header row, when it has one, repeated
  // on every page; a row never split across pages unless taller than one.
  std::string table(const Table& t, const std::vector<int>& widths, bool cover, int rowHeight = 0,
                    bool small = false) const {
    std::string out = "<w:tbl><w:tblPr><w:tblStyle w:val=\"" + std::string(cover ? "CoverTable" : "ReportTable") +
                      "\"/><w:tblW w:w=\"" + std::to_string(kTextWidth) +
                      "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>" +
                      (small ? "<w:tblCellMar><w:left w:w=\"57\" w:type=\"dxa\"/><w:right w:w=\"57\" w:type=\"dxa\"/>"
                               "</w:tblCellMar>"
                             : "") +
                      "</w:tblPr><w:tblGrid>";
    for (const int w : widths) out += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    out += "</w:tblGrid>";
    const auto cell = [&](std::size_t j, const std::string& content, bool numeric, bool head) {
      std::string c = "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(j < widths.size() ? widths[j] : 0) +
                      "\" w:type=\"dxa\"/>" + (head ? "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"E8E8E8\"/>" : "") +
                      "</w:tcPr>";
      return c + paragraph(cover ? "CoverText" : small ? "TableTextSmall" : "TableText",
                           runs(content, head || (cover && j == 0), numeric),
                           numeric ? "<w:jc w:val=\"right\"/>" : "") +
             "</w:tc>";
    };
    if (!t.head.empty()) {
      out += "<w:tr><w:trPr><w:cantSplit/><w:tblHeader/></w:trPr>";
      for (std::size_t j = 0; j < t.head.size(); ++j) out += cell(j, t.head[j], false, true);
      out += "</w:tr>";
    }
    for (const auto& row : t.rows) {
      // A row is kept on one page unless it is taller than half of one (160
      // load cases' factors): that one the office program carries on.
      int lines = 1;
      for (std::size_t j = 0; j < row.size() && j < widths.size(); ++j) {
        const double mm = widths[j] * kContentWidth / kTextWidth - (small ? kSmallPadding : kCellPadding);
        lines = std::max(lines, linesFor(plainOf(row[j].text), mm, small ? kSmallFont : kTableFont, Face::kSerif,
                                         row[j].numeric));
      }
      const bool whole = lines * (small ? kSmallLine : kTableLine) < kPageBudget / 2;
      out += std::string("<w:tr><w:trPr>") + (whole ? "<w:cantSplit/>" : "") +
             (rowHeight > 0 ? "<w:trHeight w:val=\"" + std::to_string(rowHeight) + "\" w:hRule=\"atLeast\"/>"
                            : std::string()) +
             "</w:trPr>";
      for (std::size_t j = 0; j < row.size(); ++j) out += cell(j, row[j].text, row[j].numeric, false);
      out += "</w:tr>";
    }
    return out + "</w:tbl>";
  }

  // A chart as an SVG picture at the width of the text: the picture itself,
  // which LibreOffice draws, and again in the extension by which Word (2016
  // and later) finds an SVG. The program has no rasteriser for a PNG that
  // older versions of Word would show instead.
  std::string figure(const Block& b) {
    figures_.push_back(b.svg);
    const std::size_t n = figures_.size();
    double width = 800, height = 500;
    const std::size_t viewBox = b.svg.find("viewBox=\"");
    if (viewBox != std::string::npos) std::sscanf(b.svg.c_str() + viewBox + 9, "%*f %*f %lf %lf", &width, &height);
    const long cx = static_cast<long>(kTextWidth) * kEmuPerTwip;
    const long cy = static_cast<long>(static_cast<double>(cx) * height / width);
    const std::string id = std::to_string(n), size = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    const std::string drawing =
        "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + size +
        "/><wp:docPr id=\"" + id + "\" name=\"" + text(doc_.words.figure) + " " + id +
        "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"" + id + "\" name=\"figure" + id + ".svg\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rIdSvg" + id + "\"><a:extLst><a:ext uri=\"{96DAC541-7B7A-43D3-8B79-37D633B846F1}\">"
        "<asvg:svgBlip xmlns:asvg=\"http://schemas.microsoft.com/office/drawing/2016/SVG/main\" r:embed=\"rIdSvg" + id +
        "\"/></a:ext></a:extLst></a:blip><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext " + size + "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
        "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    return paragraph("Figure", drawing, "<w:keepNext/>") + paragraph("Caption", runs(b.text));
  }

  std::string contentTypes() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"svg\" ContentType=\"image/svg+xml\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "<Override PartName=\"/word/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
           "<Override PartName=\"/word/settings.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
           "<Override PartName=\"/word/footer1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>\n";
  }

  static std::string packageRelationships() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/></Relationships>\n";
  }

  std::string coreProperties() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
           text(doc_.title) + "</dc:title><dc:language>" + text(doc_.language) + "</dc:language>" +
           (doc_.designer.empty() ? "" : "<dc:creator>" + text(doc_.designer) + "</dc:creator>") +
           "</cp:coreProperties>\n";
  }

  std::string documentRelationships() const {
    const std::string base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"" + base + "styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdSettings\" Type=\"" + base + "settings\" Target=\"settings.xml\"/>"
        "<Relationship Id=\"rIdFooter\" Type=\"" + base + "footer\" Target=\"footer1.xml\"/>";
    for (std::size_t i = 1; i <= figures_.size(); ++i) {
      const std::string n = std::to_string(i);
      out += "<Relationship Id=\"rIdSvg" + n + "\" Type=\"" + base + "image\" Target=\"media/figure" + n + ".svg\"/>";
    }
    return out + "</Relationships>\n";
  }

  static std::string settings() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:settings ") + kWordNs +
           "><w:updateFields w:val=\"true\"/><w:defaultTabStop w:val=\"709\"/>"
           "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
           "w:val=\"15\"/></w:compat></w:settings>\n";
  }

  std::string footer() const {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:ftr ") + kWordNs + ">" +
           paragraph("Footer", field("PAGE", "1") + run(" / ") + field("NUMPAGES", "1")) + "</w:ftr>\n";
  }

  // The styles: named as Word's built-in ones where there is one (Title,
  // Heading 1 and 2, Caption, TOC 1, Footer), so that an office's own
  // template restyles the document.
  std::string styles() const {
    const auto paragraphStyle = [](const char* id, const char* name, const std::string& pPr, const std::string& rPr,
                                   bool builtIn = true) {
      return std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\"" + name +
             "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"BodyText\"/>" + (builtIn ? "" : "<w:customStyle/>") +
             "<w:qFormat/><w:pPr>" + pPr + "</w:pPr><w:rPr>" + rPr + "</w:rPr></w:style>";
    };
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles ") + kWordNs +
           "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Serif\" w:hAnsi=\"DejaVu Serif\" "
           "w:cs=\"DejaVu Serif\" w:eastAsia=\"DejaVu Serif\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>"
           "<w:lang w:val=\"" + std::string(doc_.language == "it" ? "it-IT" : "en-GB") +
           "\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"113\" "
           "w:line=\"283\" w:lineRule=\"atLeast\"/></w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
           "</w:style>" +
           paragraphStyle("BodyText", "Body Text", "", "") +
           paragraphStyle("Failure", "Failure", "", "<w:b/><w:u w:val=\"single\"/>", false) +
           paragraphStyle("Title", "Title", "<w:jc w:val=\"center\"/><w:spacing w:after=\"227\"/>",
                          "<w:b/><w:sz w:val=\"40\"/><w:szCs w:val=\"40\"/>") +
           paragraphStyle("Subtitle", "Subtitle", "<w:jc w:val=\"center\"/><w:spacing w:after=\"1417\"/>", "") +
           paragraphStyle("CoverKind", "Cover Kind", "<w:jc w:val=\"center\"/><w:spacing w:before=\"1701\" w:after=\"1134\"/>",
                          "<w:spacing w:val=\"28\"/><w:sz w:val=\"24\"/>", false) +
           paragraphStyle("CoverText", "Cover Text", "<w:spacing w:before=\"57\" w:after=\"57\"/>", "", false) +
           paragraphStyle("Heading1", "heading 1",
                          "<w:keepNext/><w:keepLines/><w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"1\" "
                          "w:color=\"999999\"/></w:pBdr><w:spacing w:before=\"283\" w:after=\"142\"/><w:outlineLvl w:val=\"0\"/>",
                          "<w:b/><w:sz w:val=\"26\"/><w:szCs w:val=\"26\"/>") +
           paragraphStyle("Heading2", "heading 2",
                          "<w:keepNext/><w:keepLines/><w:spacing w:before=\"170\" w:after=\"85\"/><w:outlineLvl w:val=\"1\"/>",
                          "<w:b/><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>") +
           paragraphStyle("TOCHeading", "TOC Heading", "<w:keepNext/><w:spacing w:before=\"283\" w:after=\"142\"/>",
                          "<w:b/><w:sz w:val=\"26\"/><w:szCs w:val=\"26\"/>") +
           paragraphStyle("TOC1", "toc 1",
                          "<w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"" + std::to_string(kTextWidth) +
                              "\"/></w:tabs><w:spacing w:after=\"57\"/>",
                          "") +
           paragraphStyle("Formula", "Formula", "<w:ind w:left=\"227\"/><w:spacing w:after=\"57\"/>", "", false) +
           paragraphStyle("Caption", "caption", "<w:keepNext/><w:spacing w:before=\"113\" w:after=\"57\"/>",
                          "<w:b/><w:sz w:val=\"19\"/><w:szCs w:val=\"19\"/>") +
           paragraphStyle("TableNote", "Table Note", "<w:spacing w:before=\"57\" w:after=\"170\"/>",
                          "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>", false) +
           paragraphStyle("TableText", "Table Text", "<w:spacing w:after=\"0\" w:line=\"227\" w:lineRule=\"atLeast\"/>",
                          "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>", false) +
           paragraphStyle("TableTextSmall", "Table Text Small",
                          "<w:spacing w:after=\"0\" w:line=\"193\" w:lineRule=\"atLeast\"/>",
                          "<w:sz w:val=\"15\"/><w:szCs w:val=\"15\"/>", false) +
           paragraphStyle("Figure", "Figure", "<w:jc w:val=\"center\"/><w:spacing w:after=\"0\"/>", "", false) +
           paragraphStyle("Footer", "footer", "<w:jc w:val=\"center\"/>", "<w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/>") +
           "<w:style w:type=\"character\" w:styleId=\"Code\"><w:name w:val=\"Code\"/><w:customStyle/><w:rPr>"
           "<w:rFonts w:ascii=\"DejaVu Sans Mono\" w:hAnsi=\"DejaVu Sans Mono\" w:cs=\"DejaVu Sans Mono\"/></w:rPr>"
           "</w:style>"
           "<w:style w:type=\"table\" w:styleId=\"ReportTable\"><w:name w:val=\"Report Table\"/><w:customStyle/>"
           "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/><w:left w:val=\"single\" "
           "w:sz=\"4\" w:color=\"999999\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/><w:right "
           "w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/><w:insideH w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>"
           "<w:insideV w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/></w:tblBorders><w:tblCellMar><w:left "
           "w:w=\"102\" w:type=\"dxa\"/><w:right w:w=\"102\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"CoverTable\"><w:name w:val=\"Cover Table\"/><w:customStyle/>"
           "<w:tblPr><w:tblBorders><w:insideH w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/><w:top w:val=\"single\" "
           "w:sz=\"4\" w:color=\"999999\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/></w:tblBorders>"
           "<w:tblCellMar><w:left w:w=\"113\" w:type=\"dxa\"/><w:right w:w=\"113\" w:type=\"dxa\"/></w:tblCellMar>"
           "</w:tblPr></w:style></w:styles>\n";
  }

  const Document& doc_;
  std::vector<std::string> figures_;
};

}  // namespace

std::string renderDocx(const Document& doc) { return Writer(doc).render(); }

}  // namespace korvanel::study::report
