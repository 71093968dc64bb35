/*
 * Wraps a Qt widget and reads position and size back from it, keeping no copy that could differ.
 * Named properties arrive one at a time through ApplyProperty.
 */
#include "platform/Control.h"

#include <QWidget>

namespace platform {

Control::Control(QWidget* widget)
    : m_widget(widget)
{
}

Control::~Control()
{
    // Deleting a child widget also takes it off its Qt parent, so the parent won't delete it
    // again. The control has to go before that parent does, since a parent deletes the children it
    // still has.
    delete m_widget;
}

void Control::SetName(const std::string& name)
{
    m_name = name;
    m_widget->setObjectName(QString::fromStdString(name));
}

int Control::Left() const { return m_widget->x(); }
int Control::Top() const { return m_widget->y(); }
int Control::Width() const { return m_widget->width(); }
int Control::Height() const { return m_widget->height(); }

void Control::SetLeft(int left)
{
    m_widget->move(left, m_widget->y());
}

void Control::ApplyProperty(const std::string& key, const PropertyValue& value)
{
    // Keys match exactly, case included, and a key not listed here is ignored.
    if (key == "Name") {
        SetName(value.AsText());
    } else if (key == "Left") {
        // The current y is passed back unchanged, so Left and Top can arrive in either order.
        m_widget->move(int(value.AsInteger()), m_widget->y());
    } else if (key == "Top") {
        m_widget->move(m_widget->x(), int(value.AsInteger()));
    } else if (key == "Width") {
        m_widget->resize(int(value.AsInteger()), m_widget->height());
    } else if (key == "Height") {
        m_widget->resize(m_widget->width(), int(value.AsInteger()));
    } else if (key == "Enabled") {
        m_widget->setEnabled(value.AsBool());
    } else if (key == "Visible") {
        m_widget->setVisible(value.AsBool());
    } else if (key == "TabIndex") {
        m_tabIndex = value.AsInteger();
    } else if (key == "HelpTag") {
        m_widget->setToolTip(QString::fromStdString(value.AsText()));
    }
}

}
