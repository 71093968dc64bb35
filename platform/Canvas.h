#pragma once

#include "platform/Control.h"
#include "platform/Picture.h"

#include <memory>

namespace platform {

// A control that draws its backdrop picture at the picture's own size from
// its top-left corner, cut off at its edges.
class Canvas : public Control {
public:
    explicit Canvas(Window& window);

    void SetBackdrop(std::shared_ptr<Picture> picture);
    const std::shared_ptr<Picture>& Backdrop() const { return m_backdrop; }

private:
    std::shared_ptr<Picture> m_backdrop;
};

}
