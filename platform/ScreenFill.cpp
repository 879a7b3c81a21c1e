/*
 * Puts a top-level widget into full screen and takes it out again. Where no X11 window manager
 * would act on the request, the widget is made to cover its screen itself. A request made while
 * the window is still hidden is repeated once, after it is shown. SetFullScreen saves the geometry
 * it overrides and marks the need to ask again, the event filter installed in the constructor acts
 * on the first state change after showing, and HasWindowManager probes the X server for a live
 * manager.
 */
#include "platform/ScreenFill.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#ifdef ORVANTA_HAS_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

TScreenFill::TScreenFill(QWidget* window) : FWindow(window)
{
    FWindow->installEventFilter(this);
}

bool TScreenFill::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only on the first state change after a request made while hidden; FAskAgain is cleared
    // even when full screen already holds, so state changes made later are left alone.
    if (watched == FWindow && event->type() == QEvent::WindowStateChange && FAskAgain && FWindow->isVisible()) {
        FAskAgain = false;
        if (!(FWindow->windowState() & Qt::WindowFullScreen)) {
            // Deferred to the event loop rather than set from within the state change being
            // delivered; checked again because the state may have changed in between.
            QTimer::singleShot(0, this, [this] {
                if (!(FWindow->windowState() & Qt::WindowFullScreen))
                    FWindow->setWindowState(FWindow->windowState() | Qt::WindowFullScreen);
            });
        }
    }
    // The event is never consumed.
    return false;
}

void TScreenFill::SetFullScreen(bool fullScreen)
{
    // Any call resets this; only a full-screen request made while hidden sets it.
    FAskAgain = fullScreen && !FWindow->isVisible();
    if (fullScreen) {
        // The place first: a window that is moved or resized is no longer full screen to Qt.
        if (!FNormal && !HasWindowManager()) {
            FNormal = FWindow->geometry();
            FWindow->setGeometry(FWindow->screen()->geometry());
        }
        FWindow->setWindowState(FWindow->windowState() | Qt::WindowFullScreen);
        return;
    }
    FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowFullScreen);
    // Restored only where it was saved, that is, only where the window covered the screen itself.
    if (FNormal) {
        FWindow->setGeometry(*FNormal);
        FNormal.reset();
    }
}

bool HasWindowManager()
{
#ifdef ORVANTA_HAS_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    // Not on X11, or no X connection: a manager is assumed to act on the request.
    if (!connection)
        return true;
    // A window manager names a window of its own on the root window; a stale name left by one
    // that has ended names a window that no longer exists.
    static const char checkName[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(checkName), checkName), nullptr);
    const xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (check == XCB_ATOM_NONE)
        return false;
    bool found = false;
    // Each screen's root window is checked until one names a window that still exists; the
    // attributes reply is null for a window that is gone.
    for (auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)); root.rem && !found; xcb_screen_next(&root)) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root.data->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // The property must hold exactly one window id; anything else counts as no manager on that
        // root.
        if (property && xcb_get_property_value_length(property) == sizeof(xcb_window_t)) {
            const xcb_window_t named = *static_cast<xcb_window_t*>(xcb_get_property_value(property));
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, named), nullptr);
            found = attributes != nullptr;
            std::free(attributes);
        }
        std::free(property);
    }
    return found;
#else
    return true;
#endif
}
