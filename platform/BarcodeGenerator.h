#pragma once

#include "platform/Picture.h"

#include <memory>
#include <string>

namespace platform {

// Encodes a text as a barcode symbol and renders it to a picture.
class BarcodeGenerator {
public:
    BarcodeGenerator();
    ~BarcodeGenerator();
    BarcodeGenerator(const BarcodeGenerator&) = delete;
    BarcodeGenerator& operator=(const BarcodeGenerator&) = delete;

    void Constructor() { }

    // The symbology in the barcode library's numbering (58 is QR Code).
    int Symbology { 20 };
    // The size factor: 1 gives two pixels per module.
    float Scale { 1.0f };
    // The light quiet zone around the symbol, in modules.
    int BorderWidth { 0 };
    // For QR Code, the error-correction level: 1 = L, 2 = M, 3 = Q, 4 = H.
    int Option1 { -1 };

    // Encodes `text` (UTF-8) and renders it into Picture(). A text that cannot
    // be encoded leaves the previous picture. Gives whether it succeeded.
    // A width and height both above 0 scale the picture to fit inside them.
    bool Encode(const std::string& text, float width = 0, float height = 0, int rotationAngle = 0);

    // The picture of the last successful Encode, or null before the first.
    std::shared_ptr<platform::Picture> Picture() const { return m_picture; }

private:
    std::shared_ptr<platform::Picture> m_picture;
};

}
