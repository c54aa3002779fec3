// SPDX-License-Identifier: Apache-2.0
#include "study/report/zip_archive.h"

#include <array>
#include <cstring>

#ifdef KORVANEL_HAVE_MINIZIP
#include <zip.h>
#endif

namespace korvanel::study::report {

std::uint32_t zipCrc32(const std::string& data) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : data) crc = kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// 1980-01-01 00:00 in MS-DOS form: the date (1980 + 0) << 9 | 1 << 5 | 1, time 0.
constexpr std::uint32_t kDosDate = (0u << 9) | (1u << 5) | 1u;

}  // namespace

std::string storedZipArchive(const std::vector<ZipEntry>& entries) {
  // Without ZIP64, every size and offset must fit 32 bits, and the count 16.
  std::uint64_t total = 0;
  for (const ZipEntry& e : entries) total += e.data.size() + 2 * e.name.size() + 100;
  if (entries.size() > 0xFFFF || total > 0xFFFFFFFFu) return "";
  std::string out, directory;
  for (const ZipEntry& e : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = zipCrc32(e.data);
    const auto size = static_cast<std::uint32_t>(e.data.size());
    const auto nameLength = static_cast<std::uint32_t>(e.name.size());
    // Local file header (APPNOTE 4.3.7): version 1.0, no flags, stored.
    put32(out, 0x04034B50);
    put16(out, 10);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, kDosDate);
    put32(out, crc);
    put32(out, size);
    put32(out, size);
    put16(out, nameLength);
    put16(out, 0);
    out += e.name;
    out += e.data;
    // Central directory header (4.3.12), made by MS-DOS (attributes 0).
    put32(directory, 0x02014B50);
    put16(directory, 10);
    put16(directory, 10);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, kDosDate);
    put32(directory, crc);
    put32(directory, size);
    put32(directory, size);
    put16(directory, nameLength);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, offset);
    directory += e.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  const auto directorySize = static_cast<std::uint32_t>(directory.size());
  out += directory;
  // End of central directory record (4.3.16).
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, directorySize);
  put32(out, directoryOffset);
  put16(out, 0);
  return out;
}

#ifdef KORVANEL_HAVE_MINIZIP
namespace {

// minizip writes through these: the archive grows in a string, and minizip
// seeks back only to write a local header's sizes.
struct Memory {
  std::string bytes;
  std::size_t at = 0;
  bool failed = false;
};

voidpf openMemory(voidpf opaque, const char*, int) { return opaque; }
uLong readMemory(voidpf, voidpf, void*, uLong) { return 0; }
uLong writeMemory(voidpf opaque, voidpf, const void* buf, uLong size) {
  Memory& m = *static_cast<Memory*>(opaque);
  if (m.at + size > m.bytes.size()) m.bytes.resize(m.at + size);
  std::memcpy(m.bytes.data() + m.at, buf, size);
  m.at += size;
  return size;
}
long tellMemory(voidpf opaque, voidpf) { return static_cast<long>(static_cast<Memory*>(opaque)->at); }
long seekMemory(voidpf opaque, voidpf, uLong offset, int origin) {
  Memory& m = *static_cast<Memory*>(opaque);
  const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m.at : m.bytes.size();
  m.at = base + offset;
  return 0;
}
int closeMemory(voidpf, voidpf) { return 0; }
int errorMemory(voidpf opaque, voidpf) { return static_cast<Memory*>(opaque)->failed ? 1 : 0; }

}  // namespace

std::string zipArchive(const std::vector<ZipEntry>& entries) {
  Memory memory;
  zlib_filefunc_def io{openMemory, readMemory, writeMemory, tellMemory, seekMemory, closeMemory, errorMemory, &memory};
  zipFile zip = zipOpen2("memory", APPEND_STATUS_CREATE, nullptr, &io);
  if (zip == nullptr) return "";
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_year = 1980;
    ok = ok && zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_BEST_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  ok = zipClose(zip, nullptr) == ZIP_OK && ok;
  return ok ? std::move(memory.bytes) : std::string();
}
#else
std::string zipArchive(const std::vector<ZipEntry>& entries) { return storedZipArchive(entries); }
#endif

}  // namespace korvanel::study::report
