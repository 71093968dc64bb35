/*
 * Applies property lists entry by entry and keeps the values by key; a repeated key is applied
 * again and its last value stays.
 */
#include "platform/PropertyList.h"

namespace platform {

void PropertyObject::SetProperties(const PropertyList& list)
{
    for (const auto& [key, value] : list)
        SetProperty(key, value);
}

void PropertyObject::SetProperty(const std::string& key, const PropertyValue& value)
{
    // Stored first, so that ApplyProperty can already read the new value through Property.
    m_values.insert_or_assign(key, value);
    ApplyProperty(key, value);
}

std::optional<PropertyValue> PropertyObject::Property(const std::string& key) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

}
