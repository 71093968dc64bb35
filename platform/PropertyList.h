#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct Color {
    std::uint8_t red { 0 };
    std::uint8_t green { 0 };
    std::uint8_t blue { 0 };

    static constexpr Color FromRGB(std::uint32_t rgb)
    {
        return { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
    }
    bool operator==(const Color&) const = default;
};

// One value of a property list: a flag, an integer, a number, a text or a colour.
class PropertyValue {
public:
    using Storage = std::variant<bool, std::int64_t, double, std::string, Color>;

    PropertyValue(bool value) : m_value(value) { }
    PropertyValue(int value) : m_value(std::int64_t { value }) { }
    PropertyValue(std::int64_t value) : m_value(value) { }
    PropertyValue(double value) : m_value(value) { }
    PropertyValue(const char* value) : m_value(std::string(value)) { }
    PropertyValue(std::string value) : m_value(std::move(value)) { }
    PropertyValue(Color value) : m_value(value) { }

    bool AsBool() const { return std::get<bool>(m_value); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(m_value); }
    double AsNumber() const
    {
        if (auto* integer = std::get_if<std::int64_t>(&m_value))
            return double(*integer);
        return std::get<double>(m_value);
    }
    const std::string& AsText() const { return std::get<std::string>(m_value); }
    Color AsColor() const { return std::get<Color>(m_value); }
    const Storage& Value() const { return m_value; }

    bool operator==(const PropertyValue&) const = default;

private:
    Storage m_value;
};

using PropertyList = std::vector<std::pair<std::string, PropertyValue>>;

// An object whose properties can be set from a property list, key by key in
// list order. Every value set is kept, so it can be read back by its key.
class PropertyObject {
public:
    virtual ~PropertyObject() = default;

    void SetProperties(const PropertyList& list);
    void SetProperty(const std::string& key, const PropertyValue& value);
    std::optional<PropertyValue> Property(const std::string& key) const;

protected:
    // Gives a key its effect; keys a class does not know are only kept.
    virtual void ApplyProperty(const std::string& key, const PropertyValue& value) = 0;

private:
    std::map<std::string, PropertyValue> m_values;
};

}
