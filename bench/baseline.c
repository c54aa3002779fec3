// SPDX-License-Identifier: Apache-2.0
/* The floor for one run: read standard input to the end, write as many bytes
   as the report run does (argv[1]), exit. Linked statically, like korvanel. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char **argv) {
  char buf[128];
  while (read(0, buf, sizeof buf) > 0) {}
  size_t n = argc > 1 ? (size_t)atol(argv[1]) : 0;
  char out[128];
  memset(out, 'x', sizeof out);
  while (n > 0) { size_t k = n < sizeof out ? n : sizeof out; if (write(1, out, k) < 0) return 1; n -= k; }
  return 0;
}
