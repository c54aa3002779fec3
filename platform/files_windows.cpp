// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#include <bcrypt.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/standard_io.h"

namespace korvanel::platform {
namespace {

void (*gHandler)(int) = nullptr;

// The console's Ctrl+C, Ctrl+Break and close events arrive on a thread of
// their own; the handler cleans up and ends the process there.
BOOL WINAPI onConsoleControl(DWORD event) {
  if (gHandler == nullptr) return FALSE;
  gHandler(event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM);
  return TRUE;
}

}  // namespace

void prepareProcess() { prepareStandardStreams(); }

int readWholeFile(const std::string& path, std::size_t limit, std::string& bytes, bool regularOnly) {
  const bool standardInput = path == "-" && !regularOnly;
  const int fd = standardInput ? 0 : _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return errno;
  if (regularOnly) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
      _close(fd);
      return kNotRegularFile;
    }
  }
  if (standardInput) _setmode(0, _O_BINARY);
  int error = 0;
  char chunk[65536];
  for (;;) {
    const std::size_t room = limit + 1 - bytes.size();
    const int got = _read(fd, chunk, static_cast<unsigned>(room < sizeof chunk ? room : sizeof chunk));
    if (got < 0) {
      if (errno == EPIPE) break;  // a writer that has gone: end of input
      error = errno;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > limit) {
      error = EFBIG;
      break;
    }
  }
  if (!standardInput) _close(fd);
  return error;
}

int inspectOutput(const std::string& path, OutputTarget& target) {
  target = OutputTarget{};
  if (path == "-") {
    target.kind = OutputTarget::Kind::kDescriptor;
    target.descriptor = 1;
    target.path = path;
    target.identity = "stdout";
    return 0;
  }
  if (path.empty()) return ENOENT;
  // Devices (NUL, CON, COM1) are written in place; anything else is a file.
  char full[MAX_PATH * 4];
  if (_fullpath(full, path.c_str(), sizeof full) == nullptr) return ENAMETOOLONG;
  target.path = path;
  target.identity = full;
  for (char& c : target.identity) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  const HANDLE probe = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(probe);
    CloseHandle(probe);
    if (type != FILE_TYPE_DISK) {
      target.kind = OutputTarget::Kind::kDirect;
      return 0;
    }
    target.exists = true;
  }
  target.kind = OutputTarget::Kind::kReplace;
  return 0;
}

int openInPlace(const OutputTarget& target, int& fd) {
  fd = target.kind == OutputTarget::Kind::kDescriptor ? _dup(target.descriptor)
                                                       : _open(target.path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (fd >= 0) _setmode(fd, _O_BINARY);
  return fd < 0 ? errno : 0;
}

int createTemporaryBeside(const OutputTarget& target, int& fd, std::string& path) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%lu-%u", GetCurrentProcessId(), GetTickCount(), attempt);
    path = target.path + suffix;
    // Opened so that it can be deleted while open: an interrupt removes it
    // from the console-control thread without waiting for this one.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    }
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      DeleteFileA(path.c_str());
      return EMFILE;
    }
    return 0;
  }
  return EEXIST;
}

int writeAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk = count > 0x40000000u ? 0x40000000u : static_cast<unsigned>(count);
    const int n = _write(fd, bytes, chunk);
    if (n < 0) return errno;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

int syncFile(int fd) { return _commit(fd) == 0 ? 0 : errno; }

int closeFile(int fd) { return _close(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string& from, const std::string& to) {
  // rename() on Windows refuses an existing target; this replaces it.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void discardTemporary(int fd, const char* path) {
  if (fd >= 0) _close(fd);
  // Opened shared for deletion: from the console-control thread, with the
  // main thread's handle still open, the file goes when that handle closes
  // (at the latest when the process ends).
  DeleteFileA(path);
}

void onTerminationRequest(void (*handler)(int)) {
  gHandler = handler;
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void holdTerminationRequests() {}
void releaseTerminationRequests() {}

void endBySignal(int /*signal*/) {
  // What a console process ended by Ctrl+C reports to its parent.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

void endAfterBrokenPipe() { std::_Exit(128 + 13); }

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[32] = {};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0) {
    BCryptHash(algorithm, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
               static_cast<ULONG>(bytes.size()), digest, sizeof digest);
    BCryptCloseAlgorithmProvider(algorithm, 0);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

std::string errorText(int error) {
  if (error == kNotRegularFile) return "not a regular file (a pipe, a device or a folder)";
  return std::strerror(error);
}

}  // namespace korvanel::platform
