#pragma once

#include "platform/Application.h"

// The application object.
class App : public platform::Application {
public:
    // The registered application object.
    static App& Instance();

    void Constructor() { }
};
