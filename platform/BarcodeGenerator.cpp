#include "platform/BarcodeGenerator.h"

#include <QImage>
#include <QSize>

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

using SymbolPointer = std::unique_ptr<zint_symbol, SymbolDeleter>;

constexpr int kUtf8Eci = 26;

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The bitmap belongs to the symbol, so the image takes its own copy of each row.
QImage CopyBitmap(const zint_symbol& symbol)
{
    QImage image(symbol.bitmap_width, symbol.bitmap_height, QImage::Format_RGB888);
    const qsizetype rowBytes = qsizetype(symbol.bitmap_width) * 3;
    for (int y = 0; y < symbol.bitmap_height; ++y)
        std::memcpy(image.scanLine(y), symbol.bitmap + y * rowBytes, size_t(rowBytes));
    return image;
}

}

BarcodeGenerator::BarcodeGenerator() = default;
BarcodeGenerator::~BarcodeGenerator() = default;

bool BarcodeGenerator::Encode(const std::string& text, float width, float height, int rotationAngle)
{
    SymbolPointer symbol(ZBarcode_Create());
    if (!symbol)
        return false;

    symbol->symbology = Symbology;
    symbol->scale = Scale;
    symbol->option_1 = Option1;
    symbol->input_mode = UNICODE_MODE;
    // Left alone, the library stores accented text as Latin-1 or Shift JIS;
    // marking it UTF-8 keeps the reader's bytes identical to ours. Plain ASCII
    // needs no mark, which keeps the symbol as small as it can be.
    if (!IsAscii(text))
        symbol->eci = kUtf8Eci;
    // The quiet zone is drawn as light whitespace so the symbol stays readable
    // on any window background, a dark one included.
    symbol->whitespace_width = BorderWidth;
    symbol->whitespace_height = BorderWidth;
    std::strcpy(symbol->fgcolour, "000000");
    std::strcpy(symbol->bgcolour, "FFFFFF");

    const int status = ZBarcode_Encode_and_Buffer(symbol.get(),
        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), rotationAngle);
    if (status >= ZINT_ERROR || !symbol->bitmap)
        return false;

    QImage image = CopyBitmap(*symbol);
    if (width > 0 && height > 0)
        image = image.scaled(QSize(int(width), int(height)), Qt::KeepAspectRatio, Qt::FastTransformation);
    m_picture = std::make_shared<platform::Picture>(image);
    return true;
}

}
