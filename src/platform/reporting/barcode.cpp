/*
 * Encodes a value with zint as a vector symbol and turns its rectangles into whole module
 * positions. It then packs them into bytes that alternate bar widths and the gaps between bars,
 * starting with the bar at module 0. Any failure gives an empty pattern instead.
 */
#include "platform/reporting/barcode.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vesk::reporting {

BarPattern encodeBarcode(Symbology symbology, const QString& value)
{
    if (value.isEmpty())
        return {};
    // The deleter frees the symbol on every return below, the early empty ones included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->show_hrt = 0; // the report draws its own caption
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                     static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return {};
    // The vector's bars in modules: its width spans the symbol's modules.
    const double unit = symbol->vector->width / symbol->width;
    if (unit <= 0)
        return {};
    struct Span {
        int start;
        int width;
    };
    std::vector<Span> spans;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        const double start = r->x / unit;
        const double width = r->width / unit;
        // Each rectangle must fall on whole modules to within 0.01 and be at least half a module
        // wide. Otherwise the pattern could not hold it exactly, and it is dropped whole.
        if (std::fabs(start - std::round(start)) > 0.01 || std::fabs(width - std::round(width)) > 0.01 || width < 0.5)
            return {};
        spans.push_back({static_cast<int>(std::lround(start)), static_cast<int>(std::lround(width))});
    }
    // The gaps are measured from the end of the previous bar, so the bars must go left to right.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QByteArray out;
    int at = 0;
    for (const Span& s : spans) {
        // Overlapping bars are refused. Each count must fit a signed byte, so 127 is the largest.
        if (s.start < at || s.width > 127)
            return {};
        if (!out.isEmpty() && s.start == at) { // touching bars make one
            // Example: a bar of 2 modules at 0 and another of 1 at 2 give the single byte 3, and
            // at becomes 3.
            const int merged = static_cast<unsigned char>(out.back()) + s.width;
            if (merged > 127)
                return {};
            out.back() = static_cast<char>(merged);
            at += s.width;
            continue;
        }
        if (!out.isEmpty()) {
            // Example: a bar of 2 at 0 and a bar of 1 at 3 give the bytes 2, 1, 1, and at ends as
            // 4.
            if (s.start - at > 127)
                return {};
            out.append(static_cast<char>(s.start - at)); // the space before the bar
        } else if (s.start != 0) {
            return {};
        }
        out.append(static_cast<char>(s.width));
        at = s.start + s.width;
    }
    return BarPattern(out);
}

} // namespace vesk::reporting
