#pragma once

#include "platform/PropertyList.h"

// What the main window and its five controls are set to when it is built,
// each as the list of properties applied in order.
namespace Window1Layout {

const platform::PropertyList& WindowProperties();
const platform::PropertyList& Canvas1Properties();
const platform::PropertyList& PopupMenu1Properties();
const platform::PropertyList& Label1Properties();
const platform::PropertyList& Label2Properties();
const platform::PropertyList& VersionProperties();

}
