#include "support/QrDecoder.h"

#include "platform/Picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <zbar.h>

#include <cstring>
#include <memory>
#include <utility>

namespace testsupport {

// In C++ the decoder's C interface is declared inside its own namespace.
using namespace zbar;

namespace {

struct ScannerDeleter {
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};

struct ImageDeleter {
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};

// Transparent pixels would turn black in grey, so they are laid on white as a
// screen would show them on a light page.
QImage ToGrey(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque.convertToFormat(QImage::Format_Grayscale8);
}

// The decoder wants rows without padding, which a QImage may have.
std::vector<unsigned char> PackedRows(const QImage& grey)
{
    const size_t width = size_t(grey.width());
    std::vector<unsigned char> pixels(width * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * width, grey.constScanLine(y), width);
    return pixels;
}

}

std::vector<std::string> DecodeQrSymbols(const QImage& image)
{
    std::vector<std::string> found;
    if (image.isNull())
        return found;
    const QImage grey = ToGrey(image);
    const std::vector<unsigned char> pixels = PackedRows(grey);

    std::unique_ptr<zbar_image_scanner_t, ScannerDeleter> scanner(zbar_image_scanner_create());
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // Without this the decoder guesses a text encoding and re-encodes the
    // payload, so line ends and accented letters would not come back as sent.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);

    std::unique_ptr<zbar_image_t, ImageDeleter> frame(zbar_image_create());
    zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(frame.get(), pixels.data(), pixels.size(), nullptr);

    if (zbar_scan_image(scanner.get(), frame.get()) <= 0)
        return found;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(frame.get()); symbol;
         symbol = zbar_symbol_next(symbol)) {
        if (zbar_symbol_get_type(symbol) == ZBAR_QRCODE)
            found.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
    return found;
}

std::vector<std::string> DecodeQrSymbols(const platform::Picture& picture)
{
    return DecodeQrSymbols(picture.Image());
}

std::vector<std::string> DecodeQrSymbols(QWidget& widget)
{
    return DecodeQrSymbols(widget.grab().toImage());
}

std::optional<std::string> DecodeQr(const QImage& image)
{
    std::vector<std::string> found = DecodeQrSymbols(image);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::optional<std::string> DecodeQr(const platform::Picture& picture)
{
    return DecodeQr(picture.Image());
}

std::optional<std::string> DecodeQr(QWidget& widget)
{
    return DecodeQr(widget.grab().toImage());
}

}
