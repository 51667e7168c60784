/*
 * Formatting, grid statistics, index text taken from file names, and a check collector for record
 * fields, all shared by the high-resolution displays. A RecordCheck keeps only the first failure,
 * as "record: field message", and each check method adds to it only when its value fails.
 */
#include "hires_common.h"

#include <algorithm>
#include <cstdio>

namespace hiresplot {

// Output longer than 255 characters is cut off at the buffer size.
std::string Fmt(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// With no values the result is minimum 0 and maximum -1. If every value is below -1, the maximum
// still reports -1.
void ValueRange(const double* values, std::size_t n, double& minimum, double& maximum) {
    maximum = -1.0;
    minimum = n > 0 ? values[0] : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        maximum = std::max(maximum, values[i]);
        minimum = std::min(minimum, values[i]);
    }
}

// The text is cut at the first ")" before the "(" is searched, so a "(" that appears only after
// the first ")" gives empty. Without any ")", everything after the "(" is used.
std::string IndexTextFromName(const std::string& name) {
    std::string copy = name;
    if (auto close = copy.find(')'); close != std::string::npos)
        copy.resize(close);
    auto open = copy.find('(');
    if (open == std::string::npos)
        return {};
    std::string index(1, '{');
    index.append(copy, open + 1, std::string::npos);
    index.push_back('}');
    return index;
}

// Only the first failure is kept; later calls leave the message unchanged.
void RecordCheck::Fail(const std::string& field, const std::string& what) {
    if (why_.empty())
        why_ = std::string(record_) + ": " + field + " " + what;
}

void RecordCheck::Size(const char* field, double v, double maximum) {
    if (!std::isfinite(v) || v <= 0.0 || v > maximum)
        Fail(field, Fmt("%g is not a size in mm (0 to %g)", v, maximum));
}

void RecordCheck::Width(const char* field, double v) {
    if (!std::isfinite(v) || v < 0.0 || v > 100.0)
        Fail(field, Fmt("%g is not a line width in mm (0 to 100)", v));
}

void RecordCheck::Distance(const char* field, double v) {
    if (!std::isfinite(v) || v < 0.0 || v > 1000.0)
        Fail(field, Fmt("%g is not a distance in mm (0 to 1000)", v));
}

void RecordCheck::FontSize(const char* field, int v) {
    if (v < 0 || v > 200)
        Fail(field, Fmt("%d is not a font size (0 to 200 points)", v));
}

void RecordCheck::Range(const char* field, long long v, long long lo, long long hi) {
    if (v < lo || v > hi)
        Fail(field, Fmt("%lld is outside %lld to %lld", v, lo, hi));
}

void RecordCheck::Finite(const char* field, double v) {
    if (!std::isfinite(v))
        Fail(field, "is not a finite number");
}

// All ten levels must be finite whatever the count, and only the first bad level is reported.
void RecordCheck::Levels(int count, const double levels[10]) {
    Range("level count", count, 0, 10);
    for (int k = 0; k < 10; ++k)
        if (!std::isfinite(levels[k])) {
            Fail(Fmt("level %d", k), "is not a finite number");
            return;
        }
}

void Unite(RECT& r, const RECT& o) {
    r.left = std::min(r.left, o.left);
    r.top = std::min(r.top, o.top);
    r.right = std::max(r.right, o.right);
    r.bottom = std::max(r.bottom, o.bottom);
}

} // namespace hiresplot
