#pragma once

#include <cstdio>
#include <cstring>
#include <string>

// An extended number's sign and exponent field, then its significand, as
// hexadecimal digits: how a last bit shows in a failure.
inline std::string Bits(long double value)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    char text[21];
    for (int i = 0; i < 10; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", bytes[9 - i]);
    return text;
}
