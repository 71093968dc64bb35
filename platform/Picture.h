#pragma once

#include <memory>

class QImage;

namespace platform {

// A bitmap picture; copies share the same pixels.
class Picture {
public:
    explicit Picture(const QImage& image);

    int Width() const;
    int Height() const;
    const QImage& Image() const { return *m_image; }

private:
    std::shared_ptr<const QImage> m_image;
};

}
