// SPDX-License-Identifier: Apache-2.0
// The screen eight lanes wide, compiled for AVX-512, with glibc's vector
// functions (libmvec). Called only where the processor has AVX-512.
#include <immintrin.h>

#include "study/reliability/screen_kernel.h"

namespace korvanel::study::screen {
namespace {

typedef double V8 __attribute__((vector_size(64)));

extern "C" {
V8 _ZGVeN8v_sin(V8);
V8 _ZGVeN8v_cos(V8);
V8 _ZGVeN8v_tan(V8);
V8 _ZGVeN8v_exp(V8);
V8 _ZGVeN8v_log(V8);
}

struct Avx512Math {
  static V8 sin(V8 x) { return _ZGVeN8v_sin(x); }
  static V8 cos(V8 x) { return _ZGVeN8v_cos(x); }
  static V8 tan(V8 x) { return _ZGVeN8v_tan(x); }
  static V8 exp(V8 x) { return _ZGVeN8v_exp(x); }
  static V8 log(V8 x) { return _ZGVeN8v_log(x); }
  static V8 sqrt(V8 x) { return _mm512_mask_sqrt_pd(x, 0xff, x); }
};

}  // namespace

void avx512Kernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes) {
  kernel<V8, Avx512Math, 8>(setup, first, count, lanes);
}

}  // namespace korvanel::study::screen
