/*
 * Wraps a QImage in a shared, read-only holder and reports its size in pixels.
 */
#include "platform/Picture.h"

#include <QImage>

namespace platform {

Picture::Picture(const QImage& image)
    : m_image(std::make_shared<const QImage>(image))
{
}

int Picture::Width() const { return m_image->width(); }
int Picture::Height() const { return m_image->height(); }

}
