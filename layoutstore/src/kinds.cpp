/*
 * Holds the kind table and the read helpers the kinds share. NeedBytes compares a size with the
 * bytes left. ReadValues checks that size, reads the doubles and rejects any value that is not
 * finite.
 */
#include "kinds.h"

#include <array>
#include <cmath>

namespace layoutstore {

const KindCodec& Codec(int kind) {
    // kind must be 0 to 10, an index into the table built on the first call.
    static const std::array<KindCodec, kKindCount> table = {
        TextCodec(),   ODFCodec(),  PFCodec(),  IPFCodec(),  GBCDCodec(), ScanLineCodec(),
        LegendCodec(), HODFCodec(), HPFCodec(), HIPFCodec(), HSLCodec()};
    return table[static_cast<std::size_t>(kind)];
}

std::string NeedBytes(const DocReader& in, std::int64_t bytes, const std::string& what) {
    if (bytes <= in.Left())
        return {};
    return "the file ends " + std::to_string(in.Left()) + " bytes after byte " +
           std::to_string(in.Offset()) + ", short of the " + std::to_string(bytes) + " bytes of " +
           what;
}

std::string CheckValues(const double* values, std::size_t n, const char* what) {
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return std::string("value ") + std::to_string(i + 1) + " of " + std::to_string(n) +
                   " of " + what + " is not a finite number";
    return {};
}

std::string ReadValues(DocReader& in, double* values, std::size_t n, const char* what) {
    // The size is n times 8 in int64, so 3 values need 24 bytes left before anything is read.
    if (std::string why = NeedBytes(in, std::int64_t(n) * 8,
                                    std::string(what) + " (" + std::to_string(n) + " values)");
        !why.empty())
        return why;
    if (!in.Read(values, n * sizeof(double)))
        return std::string("cannot read ") + what + " at byte " + std::to_string(in.Offset());
    return CheckValues(values, n, what);
}

} // namespace layoutstore
