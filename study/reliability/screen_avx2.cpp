// SPDX-License-Identifier: Apache-2.0
// The screen four lanes wide, compiled for AVX2, with glibc's vector
// functions (libmvec). Called only where the processor has AVX2.
#include <immintrin.h>

#include "study/reliability/screen_kernel.h"

namespace korvanel::study::screen {
namespace {

typedef double V4 __attribute__((vector_size(32)));

extern "C" {
V4 _ZGVdN4v_sin(V4);
V4 _ZGVdN4v_cos(V4);
V4 _ZGVdN4v_tan(V4);
V4 _ZGVdN4v_exp(V4);
V4 _ZGVdN4v_log(V4);
}

struct Avx2Math {
  static V4 sin(V4 x) { return _ZGVdN4v_sin(x); }
  static V4 cos(V4 x) { return _ZGVdN4v_cos(x); }
  static V4 tan(V4 x) { return _ZGVdN4v_tan(x); }
  static V4 exp(V4 x) { return _ZGVdN4v_exp(x); }
  static V4 log(V4 x) { return _ZGVdN4v_log(x); }
  static V4 sqrt(V4 x) { return _mm256_sqrt_pd(x); }
};

}  // namespace

void avx2Kernel(const Setup& setup, std::uint64_t first, std::size_t count, Lane* lanes) {
  kernel<V4, Avx2Math, 4>(setup, first, count, lanes);
}

}  // namespace korvanel::study::screen
