// Hex helpers for comparing serialised protocol messages byte by byte.
#pragma once

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace wirebytes {

// "0A 02 74 6B" -> the four bytes; blanks are ignored.
inline std::string fromHex(const std::string &hex)
{
    std::string out;
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not a hex digit in " + hex);
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in " + hex);
    return out;
}

// The bytes as "0A 02 74 6B", so that a failing comparison shows where the bytes differ.
inline std::string toHex(const std::string &bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

} // namespace wirebytes
