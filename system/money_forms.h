// The Windows currency forms: what each value of LOCALE_ICURRENCY (a positive
// amount) and LOCALE_INEGCURR (a negative amount) stands for, "$" the
// currency symbol, "N" the number, "-" the negative sign, with the spaces and
// parentheses Windows writes there. The one table of them: the posix layer
// answers the two items by finding the C library's layout here
// (posix_money_form.cpp), and the user's format is written from it
// (currency/pattern_synthesis.cpp).
#pragma once

#include <stdint.h>

constexpr const char* kPositiveCurrencyForms[] = {"$N", "N$", "$ N", "N $"};

constexpr const char* kNegativeCurrencyForms[] = {
    "($N)", "-$N",  "$-N",  "$N-",  "(N$)",  "-N$",  "N-$",  "N$-", "-N $",
    "-$ N", "N $-", "$ N-", "$ -N", "N- $", "($ N)", "(N $)", "$- N",
};

constexpr int32_t kPositiveCurrencyFormCount =
    static_cast<int32_t>(sizeof kPositiveCurrencyForms / sizeof kPositiveCurrencyForms[0]);
constexpr int32_t kNegativeCurrencyFormCount =
    static_cast<int32_t>(sizeof kNegativeCurrencyForms / sizeof kNegativeCurrencyForms[0]);
static_assert(kPositiveCurrencyFormCount == 4 && kNegativeCurrencyFormCount == 17, "forms 0 to 3 and 0 to 16");
