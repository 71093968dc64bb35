#pragma once

#include "platform/PropertyList.h"

#include <cstdint>
#include <string>

class QWidget;

namespace platform {

class Window;

// A control placed in a window: position, size, name and tab order, over a
// Qt widget that lives inside the window's content.
class Control : public PropertyObject {
public:
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);

    int Left() const;
    void SetLeft(int left);
    int Top() const;
    int Width() const;
    int Height() const;
    std::int64_t TabIndex() const { return m_tabIndex; }

    QWidget* NativeWidget() const { return m_widget; }

protected:
    // Takes the widget, which must be a child of the window's content.
    explicit Control(QWidget* widget);

    void ApplyProperty(const std::string& key, const PropertyValue& value) override;

private:
    QWidget* m_widget { nullptr };
    std::string m_name;
    std::int64_t m_tabIndex { 0 };
};

}
