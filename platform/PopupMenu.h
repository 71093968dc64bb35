#pragma once

#include "platform/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A pop-up menu of text rows. Change is raised whenever the selection
// changes, whether the user chose a row or ListIndex was set.
class PopupMenu : public Control {
public:
    explicit PopupMenu(Window& window);

    void AddRow(const std::string& text);
    int RowCount() const;
    std::string RowText(int row) const;

    // The selected row, 0-based; -1 when none is selected.
    int ListIndex() const;
    void SetListIndex(int index);

    // The text of the selected row; empty when none is selected.
    std::string Text() const;

    using ChangeHandler = std::function<void(PopupMenu&)>;
    void AddChangeHandler(ChangeHandler handler);

protected:
    void ApplyProperty(const std::string& key, const PropertyValue& value) override;

private:
    std::vector<ChangeHandler> m_changeHandlers;
};

}
