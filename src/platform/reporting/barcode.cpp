#include "platform/reporting/barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace vesk::reporting {

QVector<Bar> encodeBarcode(Symbology symbology, const QString& value)
{
    QVector<Bar> bars;
    if (value.isEmpty())
        return bars;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return bars;
    symbol->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->show_hrt = 0; // the report draws its own caption
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                     static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector)
        return bars;
    const float total = symbol->vector->width;
    if (total <= 0)
        return bars;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        bars.append({r->x / total, r->width / total});
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    return bars;
}

} // namespace vesk::reporting
