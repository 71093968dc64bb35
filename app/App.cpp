/*
 * Hands out the registered application object as an App, throwing when none is registered or its
 * type differs.
 */
#include "app/App.h"

#include "platform/RuntimeException.h"

App& App::Instance()
{
    auto* app = dynamic_cast<App*>(platform::Application::GetAppObject());
    if (!app)
        throw platform::NilObjectException("no application object");
    return *app;
}
