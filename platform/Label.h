#pragma once

#include "platform/Control.h"

#include <string>

namespace platform {

// A control that shows a text; it wraps within its box when Multiline.
class Label : public Control {
public:
    explicit Label(Window& window);

    std::string Text() const;
    void SetText(const std::string& text);

protected:
    void ApplyProperty(const std::string& key, const PropertyValue& value) override;
};

}
