#pragma once

#include <optional>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace platform {
class Picture;
}

namespace testsupport {

// The exact bytes of every QR Code symbol found, in the order they were found.
std::vector<std::string> DecodeQrSymbols(const QImage& image);
std::vector<std::string> DecodeQrSymbols(const platform::Picture& picture);
std::vector<std::string> DecodeQrSymbols(QWidget& widget);

// The exact bytes of the first QR Code symbol found, if there is one.
std::optional<std::string> DecodeQr(const QImage& image);
std::optional<std::string> DecodeQr(const platform::Picture& picture);
std::optional<std::string> DecodeQr(QWidget& widget);

}
