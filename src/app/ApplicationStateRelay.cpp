/*
 * Compares each new Qt application state with the last one and calls the delegate's hooks for the
 * change between them. Repeated states call nothing, and once quitting has begun, later changes
 * are ignored.
 */
#include "app/ApplicationStateRelay.h"

#include <QGuiApplication>

namespace rodozidi {

bool ApplicationStateRelay::inBackground(Qt::ApplicationState state)
{
    return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

void ApplicationStateRelay::stateChanged(Qt::ApplicationState state)
{
    if (m_quit || state == m_state)
        return;
    const Qt::ApplicationState previous = m_state;
    m_state = state;
    if (inBackground(state)) {
        if (inBackground(previous))
            return; // hidden <-> suspended: still in the background
        // Active to hidden gives resign, then background; inactive to hidden gives background
        // alone.
        if (previous == Qt::ApplicationActive)
            m_delegate.applicationWillResignActive();
        m_delegate.applicationDidEnterBackground();
        return;
    }
    // Suspended to active gives foreground, then active; suspended to inactive gives foreground
    // alone.
    if (inBackground(previous))
        m_delegate.applicationWillEnterForeground();
    if (state == Qt::ApplicationActive)
        m_delegate.applicationDidBecomeActive();
    else if (previous == Qt::ApplicationActive)
        m_delegate.applicationWillResignActive();
}

void ApplicationStateRelay::aboutToQuit()
{
    if (m_quit)
        return;
    m_quit = true;
    m_delegate.applicationWillTerminate();
}

void ApplicationStateRelay::connect(QGuiApplication& application, ApplicationStateRelay& relay)
{
    // The application is also the context object, so the connection ends with it.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &application,
                     [&relay](Qt::ApplicationState state) { relay.stateChanged(state); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, [&relay] { relay.aboutToQuit(); });
}

} // namespace rodozidi
