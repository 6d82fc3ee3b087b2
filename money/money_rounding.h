// Rounding an amount as the system's money formatting rounds it.
#pragma once

#include <stdint.h>

// `value` (>= 0) rounded at `digits` fraction digits, half away from zero, on
// the digits of its shortest round-trip decimal text: the text std::to_chars
// writes, which is what a caller hands to Windows' currency formatting. So
// 1.005 (stored as 1.00499999999999989...) gives 1.01 at two digits and
// 0.125 gives 0.13: the result is never a tie at `digits`.
//
// The result is the double nearest the rounded decimal, which a correctly
// rounding formatter prints back exactly at `digits`. `value` comes back as
// it is where its text has no digit past `digits` (whole numbers, and every
// amount from 2^53 / 10^digits on), for `digits` outside 0..22 (10^digits is
// then no double), and for NaN and the infinities.
double RoundAsMoney(double value, int32_t digits);
