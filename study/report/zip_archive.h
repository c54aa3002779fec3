// SPDX-License-Identifier: Apache-2.0
// A ZIP archive made in memory, as an office document's package is: its
// entries in the order given, each with a fixed time stamp (1980-01-01
// 00:00, the format's first) so that the same document gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvanel::study::report {

struct ZipEntry {
  std::string name;  // a path inside the archive, '/'-separated
  std::string data;
};

// The archive of `entries`: deflated through minizip where the build has
// it, stored (uncompressed) otherwise. Empty when the archive could not be
// made.
std::string zipArchive(const std::vector<ZipEntry>& entries);

// The archive of `entries` stored without compression, written here: the
// build for Windows has no zip library.
std::string storedZipArchive(const std::vector<ZipEntry>& entries);

// The CRC-32 of ZIP (and of zlib's crc32()): polynomial 0xEDB88320, reflected.
std::uint32_t zipCrc32(const std::string& data);

}  // namespace korvanel::study::report
