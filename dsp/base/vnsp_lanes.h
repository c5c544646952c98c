#pragma once

// Four float lanes and two double lanes. +, - and * act lane by lane, one IEEE operation per lane,
// so a lane gives the very result the same expression gives on scalars. With GCC or Clang these are
// the compiler's vector types (SSE2 registers on x86-64); elsewhere, or with ZARVELIN_SCALAR_LANES,
// plain arrays with the same operations.

#if (defined(__GNUC__) || defined(__clang__)) && ! defined(ZARVELIN_SCALAR_LANES)

#define VNSP_VECTOR_LANES 1

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

typedef float vnsp_float4 __attribute__ ((vector_size (16)));
typedef double vnsp_double2 __attribute__ ((vector_size (16)));

inline vnsp_float4 vnsp_lanes (float a, float b, float c, float d) { return vnsp_float4 { a, b, c, d }; }
inline vnsp_double2 vnsp_lanes (double a, double b) { return vnsp_double2 { a, b }; }

#else

template <typename T, int N>
struct vnsp_scalar_lanes
{
    T lane[N];

    T operator[] (int i) const { return lane[i]; }
    T& operator[] (int i) { return lane[i]; }

    friend vnsp_scalar_lanes operator+ (vnsp_scalar_lanes a, const vnsp_scalar_lanes& b)
    {
        for (int i = 0; i < N; ++i)
            a.lane[i] = a.lane[i] + b.lane[i];
        return a;
    }
    friend vnsp_scalar_lanes operator- (vnsp_scalar_lanes a, const vnsp_scalar_lanes& b)
    {
        for (int i = 0; i < N; ++i)
            a.lane[i] = a.lane[i] - b.lane[i];
        return a;
    }
    friend vnsp_scalar_lanes operator* (vnsp_scalar_lanes a, const vnsp_scalar_lanes& b)
    {
        for (int i = 0; i < N; ++i)
            a.lane[i] = a.lane[i] * b.lane[i];
        return a;
    }
    friend vnsp_scalar_lanes operator- (vnsp_scalar_lanes a)
    {
        for (int i = 0; i < N; ++i)
            a.lane[i] = -a.lane[i];
        return a;
    }
};

typedef vnsp_scalar_lanes<float, 4> vnsp_float4;
typedef vnsp_scalar_lanes<double, 2> vnsp_double2;

inline vnsp_float4 vnsp_lanes (float a, float b, float c, float d) { return vnsp_float4 { { a, b, c, d } }; }
inline vnsp_double2 vnsp_lanes (double a, double b) { return vnsp_double2 { { a, b } }; }

#endif

inline vnsp_float4 vnsp_lanes_all (float a) { return vnsp_lanes (a, a, a, a); }
inline vnsp_double2 vnsp_lanes_all (double a) { return vnsp_lanes (a, a); }

// Per lane x < low ? low : (x > high ? high : x), NaN passing through. For low < high that is
// m = high < x ? high : x, then low > m ? low : m: exactly SSE2's minimum and maximum, which return
// their second operand when the comparison fails.
inline vnsp_double2 vnsp_lanes_clamp (vnsp_double2 x, double low, double high)
{
#if defined(VNSP_VECTOR_LANES) && defined(__SSE2__)
    const __m128d belowHigh = _mm_min_pd (_mm_set1_pd (high), (__m128d) x);
    return (vnsp_double2) _mm_max_pd (_mm_set1_pd (low), belowHigh);
#else
    for (int i = 0; i < 2; ++i)
        x[i] = x[i] < low ? low : (x[i] > high ? high : x[i]);
    return x;
#endif
}
