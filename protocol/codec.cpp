#include "protocol/codec.h"

#include <cmath>
#include <stdexcept>

#include "protocol/numbers.h"

namespace zb {

std::string NumberString(double value) {
    constexpr double kRange = 72057594037927936.0;  // 2^56
    double x = std::floor(value);
    if (!std::isfinite(x)) x = 0;
    x = std::fmod(x, kRange);
    if (x < 0) x += kRange;
    std::string digits(kNumberStringSize, '\0');
    for (int i = 6; i >= 0; --i) {
        double weight = std::ldexp(1.0, 8 * i);
        double digit = std::floor(x / weight);
        if (digit > 255) digit = 255;  // guards the last ulp of rounding
        x -= digit * weight;
        digits[6 - i] = static_cast<char>(static_cast<unsigned char>(digit));
    }
    return digits;
}

double BytesValue(std::string_view bytes) {
    double sum = 0;
    for (char c : bytes) sum = sum * 256 + static_cast<unsigned char>(c);
    return sum;
}

std::string Field2(double value) {
    return NumberString(value).substr(5, 2);
}

std::string Field4(double value) {
    return NumberString(value).substr(3, 4);
}

CodecValue ConvertiValore(int mode, const CodecValue& value, const NumberFormat& format) {
    if (mode == 0) {
        if (const double* number = std::get_if<double>(&value)) return NumberString(*number);
        auto read = ReadNumber(std::get<std::string>(value), format);
        if (!read) throw std::invalid_argument("not a number: " + std::get<std::string>(value));
        return NumberString(*read);
    }
    if (mode == 1) {
        if (const std::string* bytes = std::get_if<std::string>(&value)) return BytesValue(*bytes);
        return BytesValue(NumberString(std::get<double>(value)));
    }
    return 0.0;
}

unsigned long ByteSum(std::string_view bytes) {
    unsigned long sum = 0;
    for (char c : bytes) sum += static_cast<unsigned char>(c);
    return sum;
}

double CalcolaCheckSum(std::string_view frame) {
    return static_cast<double>(ByteSum(frame) / 2);
}

}  // namespace zb
