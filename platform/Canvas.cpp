#include "platform/Canvas.h"

#include "platform/Window.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {

class CanvasWidget : public QWidget {
public:
    CanvasWidget(QWidget* parent, const Canvas& canvas)
        : QWidget(parent)
        , m_canvas(canvas)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_canvas.Backdrop())
            return;
        QPainter painter(this);
        // No smoothing: every module of a code stays a block of whole pixels
        // with sharp edges, which is what cameras need to read it.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QImage& image = m_canvas.Backdrop()->Image();
        painter.drawImage(QRect(0, 0, image.width(), image.height()), image);
    }

private:
    const Canvas& m_canvas;
};

}

Canvas::Canvas(Window& window)
    : Control(new CanvasWidget(window.ContentWidget(), *this))
{
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> picture)
{
    m_backdrop = std::move(picture);
    NativeWidget()->update();
}

}
