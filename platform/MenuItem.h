#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A menu or a menu entry. "&" in the text marks the mnemonic letter, and the
// text "-" makes the entry a separator.
class MenuItem {
public:
    MenuItem() = default;
    virtual ~MenuItem() = default;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void Constructor() { }

    void SetName(std::string name) { m_name = std::move(name); }
    void SetAutoEnable(bool on) { m_autoEnable = on; }
    void SetText(std::string text) { m_text = std::move(text); }
    void SetVisible(bool on) { m_visible = on; }
    // "Cmd+Q" names the platform's command key: Ctrl on Linux.
    void SetKeyboardShortcut(std::string shortcut) { m_shortcut = std::move(shortcut); }

    const std::string& Name() const { return m_name; }
    bool AutoEnable() const { return m_autoEnable; }
    const std::string& Text() const { return m_text; }
    bool Visible() const { return m_visible; }
    // Empty when no shortcut was ever assigned.
    const std::optional<std::string>& KeyboardShortcut() const { return m_shortcut; }
    bool IsSeparator() const { return m_text == "-"; }

    // Adds the entry as the last one.
    void Append(std::shared_ptr<MenuItem> item) { m_children.push_back(std::move(item)); }

    // The entry whose name is `name`; raises NilObjectException when none is.
    std::shared_ptr<MenuItem> Child(const std::string& name) const;

    std::size_t Count() const { return m_children.size(); }
    const std::shared_ptr<MenuItem>& Item(std::size_t index) const { return m_children.at(index); }

    // Whether choosing the entry runs the framework's quit action.
    virtual bool IsQuitItem() const { return false; }

private:
    std::string m_name;
    bool m_autoEnable { false };
    std::string m_text;
    bool m_visible { true };
    std::optional<std::string> m_shortcut;
    std::vector<std::shared_ptr<MenuItem>> m_children;
};

}
