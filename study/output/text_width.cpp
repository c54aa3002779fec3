// SPDX-License-Identifier: Apache-2.0
#include "study/output/text_width.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace korvanel::study {
namespace {

// Advance widths in font units (2048 to the em), read from the 'hmtx' table
// of DejaVuSans.ttf and DejaVuSerif.ttf (DejaVu fonts 2.37): the printable
// ASCII characters from U+0020, then the other characters the report and its
// charts write (accented Italian letters, Greek symbols, primes, dashes).
constexpr double kUnitsPerEm = 2048;
// Indexed by c - 0x20, so the order is the code order and no entry may be left out: 'A' (0x41) is
// entry 33, 1401 units.
constexpr std::array<std::uint16_t, 95> kSansAscii = {
    651, 821, 942, 1716, 1303, 1946, 1597, 563, 799, 799, 1024, 1716, 651, 739, 651, 690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690, 690, 1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604, 604, 1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799, 690, 799, 1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721, 1300, 1298, 569, 569, 1186, 569, 1995, 1298, 1253,
    1300, 1300, 842, 1067, 803, 1298, 1212, 1675, 1212, 1212, 1075, 1303, 690, 1303, 1716,
};
// Must stay sorted by code point, since otherWidth searches it by halves. A new character goes in
// at its place and the size 64 grows with it; a size larger than the list would add zero entries
// at the end and break the order.
constexpr std::array<std::pair<char32_t, std::uint16_t>, 64> kSansOther = {{
    {0xa0, 651}, {0xa7, 1024}, {0xab, 1253}, {0xb0, 1024}, {0xb1, 1716}, {0xb2, 821}, {0xb3, 821},
    {0xb5, 1303}, {0xb7, 651}, {0xbb, 1253}, {0xbd, 1985}, {0xc0, 1401}, {0xc8, 1294}, {0xc9, 1294},
    {0xcc, 604}, {0xd2, 1612}, {0xd7, 1716}, {0xd9, 1499}, {0xe0, 1255}, {0xe1, 1255}, {0xe7, 1126},
    {0xe8, 1260}, {0xe9, 1260}, {0xec, 569}, {0xed, 569}, {0xf2, 1253}, {0xf3, 1253}, {0xf9, 1298},
    {0xfa, 1298}, {0x107, 1126}, {0x394, 1401}, {0x3b1, 1350}, {0x3b2, 1307}, {0x3b3, 1212}, {0x3b4, 1253},
    {0x3b5, 1107}, {0x3b8, 1253}, {0x3bb, 1212}, {0x3bd, 1144}, {0x3c0, 1233}, {0x3c3, 1298}, {0x3c4, 1233},
    {0x3c6, 1351}, {0x3c8, 1351}, {0x3c9, 1715}, {0x2013, 1024}, {0x2014, 2048}, {0x2019, 651},
    {0x201c, 1061}, {0x201d, 1061}, {0x2022, 1208}, {0x2026, 2048}, {0x2032, 465}, {0x2033, 765},
    {0x2080, 821}, {0x2081, 821}, {0x2082, 821}, {0x2192, 1716}, {0x2212, 1716}, {0x221a, 1305},
    {0x221e, 1706}, {0x2248, 1716}, {0x2264, 1716}, {0x2265, 1716},
}};
// Same indexing as kSansAscii.
constexpr std::array<std::uint16_t, 95> kSerifAscii = {
    651, 823, 942, 1716, 1303, 1946, 1823, 563, 799, 799, 1024, 1716, 651, 692, 651, 690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690, 690, 1716, 1716, 1716, 1098,
    2048, 1479, 1505, 1567, 1642, 1495, 1421, 1636, 1786, 809, 821, 1530, 1360, 2097, 1792, 1679,
    1378, 1679, 1542, 1403, 1366, 1726, 1479, 2105, 1458, 1352, 1423, 799, 690, 799, 1716, 1024,
    1024, 1221, 1311, 1147, 1311, 1212, 758, 1311, 1319, 655, 635, 1241, 655, 1942, 1319, 1233,
    1311, 1311, 979, 1051, 823, 1319, 1157, 1753, 1155, 1157, 1079, 1303, 690, 1303, 1716,
};
// Lists the same code points as kSansOther. A character added to one table only would be measured
// at the fallback width in the other face.
constexpr std::array<std::pair<char32_t, std::uint16_t>, 64> kSerifOther = {{
    {0xa0, 651}, {0xa7, 1024}, {0xab, 1253}, {0xb0, 1024}, {0xb1, 1716}, {0xb2, 821}, {0xb3, 821},
    {0xb5, 1331}, {0xb7, 651}, {0xbb, 1253}, {0xbd, 1985}, {0xc0, 1479}, {0xc8, 1495}, {0xc9, 1495},
    {0xcc, 809}, {0xd2, 1679}, {0xd7, 1716}, {0xd9, 1726}, {0xe0, 1221}, {0xe1, 1221}, {0xe7, 1147},
    {0xe8, 1212}, {0xe9, 1212}, {0xec, 655}, {0xed, 655}, {0xf2, 1233}, {0xf3, 1233}, {0xf9, 1319},
    {0xfa, 1319}, {0x107, 1147}, {0x394, 1479}, {0x3b1, 1383}, {0x3b2, 1184}, {0x3b3, 1224}, {0x3b4, 1233},
    {0x3b5, 1061}, {0x3b8, 1233}, {0x3bb, 1298}, {0x3bd, 1245}, {0x3c0, 1346}, {0x3c3, 1398}, {0x3c4, 1133},
    {0x3c6, 1434}, {0x3c8, 1606}, {0x3c9, 1670}, {0x2013, 1024}, {0x2014, 2048}, {0x2019, 651},
    {0x201c, 1047}, {0x201d, 1047}, {0x2022, 1208}, {0x2026, 2048}, {0x2032, 465}, {0x2033, 765},
    {0x2080, 821}, {0x2081, 821}, {0x2082, 821}, {0x2192, 1716}, {0x2212, 1716}, {0x221a, 1305},
    {0x221e, 1706}, {0x2248, 1716}, {0x2264, 1716}, {0x2265, 1716},
}};
// The widest letter of each face ('W'), for a character outside the tables.
constexpr double kSansWidest = 2025, kSerifWidest = 2105;

// Binary search by code point; N is deduced, so a table can grow without a change here.
template <std::size_t N>
double otherWidth(const std::array<std::pair<char32_t, std::uint16_t>, N>& table, char32_t c, double widest) {
  const auto at = std::lower_bound(table.begin(), table.end(), c,
                                   [](const std::pair<char32_t, std::uint16_t>& e, char32_t v) { return e.first < v; });
  // lower_bound gives the first entry not below c, which may be a different character, so the code
  // is compared again. U+00A1 lands on the entry of U+00A7 and takes the fallback width.
  return at != table.end() && at->first == c ? at->second : widest;
}

}  // namespace

// Decodes the UTF-8 text and sums the advance of each character, without kerning. The result is in
// ems, to be multiplied by the font size: "A" in the sans face is 1401 / 2048 = 0.684 em, about
// 8.2 px at 12 px. An empty text gives 0.
double textWidthEm(std::string_view text, Face face) {
  double units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    std::size_t length = 1;
    // The lead byte tells the length and its mask keeps the payload bits. The tests run from the
    // highest bound down, because a lead byte of four also passes the tests for three and two.
    if (byte >= 0xF0) {
      length = 4;
      c = byte & 0x07;
    } else if (byte >= 0xE0) {
      length = 3;
      c = byte & 0x0F;
    } else if (byte >= 0xC0) {
      length = 2;
      c = byte & 0x1F;
    }
    // Each following byte adds six bits: for CE B2, 0x0E shifted by six is 0x380, and with 0x32 it
    // makes U+03B2, 1307 units in the sans face. The bound on i + k stops a sequence cut off by
    // the end of the text from reading past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // Has to come before the branches: the continue for control characters would otherwise repeat
    // the same byte forever. After a cut sequence i may pass the size, which ends the loop.
    i += length;
    // 0x7F is excluded because the ASCII tables end at 0x7E; it goes to otherWidth, which does not
    // find it and returns the widest letter.
    if (c >= 0x20 && c < 0x7F) {
      units += face == Face::kSans ? kSansAscii[c - 0x20] : kSerifAscii[c - 0x20];
    } else if (c < 0x20) {
      continue;  // a control character takes no room
    } else {
      units += face == Face::kSans ? otherWidth(kSansOther, c, kSansWidest) : otherWidth(kSerifOther, c, kSerifWidest);
    }
  }
  return units / kUnitsPerEm;
}

}  // namespace korvanel::study
