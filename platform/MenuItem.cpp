/*
 * Finds a direct child by exact name; the first match wins, and deeper levels are not searched.
 */
#include "platform/MenuItem.h"

#include "platform/RuntimeException.h"

namespace platform {

std::shared_ptr<MenuItem> MenuItem::Child(const std::string& name) const
{
    for (const auto& child : m_children) {
        if (child->Name() == name)
            return child;
    }
    throw NilObjectException("menu entry \"" + name + "\" not found");
}

}
