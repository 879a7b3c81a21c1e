/*
 * Holds the display awake and switches it off and on, using the X server's screen saver and DPMS,
 * a compositor output power object, and the session bus's ScreenSaver inhibition, each only where
 * it is built in and present at run time. KeepAwake saves the X server's screen saver settings and
 * DPMS state in FSaved before turning them off, and puts them back on release. PowerDown tries X11
 * first and falls back to the outputs. FSaved is shared: on power up, PowerDownX11 disables DPMS
 * again only while it is held.
 */
#include "platform/DisplayPower.h"

#include <QGuiApplication>

#ifdef ORVANTA_HAS_XCB
#include <xcb/xcb.h>
#ifdef ORVANTA_HAS_XCB_DPMS
#include <xcb/dpms.h>
#endif
#endif
#ifdef ORVANTA_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

#include "platform/OutputPower.h"

#include <cstdio>
#include <cstdlib>

namespace {

#ifdef ORVANTA_HAS_XCB
// Null unless Qt runs on the xcb platform, so every X11 path is skipped elsewhere.
xcb_connection_t* X11()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
}
#endif

#ifdef ORVANTA_HAS_DBUS
const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The interface name is the same as the service name.
QDBusMessage ScreenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService, method);
}
#endif

} // namespace

TDisplayPower::TDisplayPower(QObject* parent) : QObject(parent) {}

TDisplayPower::~TDisplayPower()
{
    // Powering up first, while FAwake and FSaved are still set, lets PowerDownX11 disable DPMS
    // again; KeepAwake(false) then restores the saved settings, including DPMS.
    PowerDown(false);
    KeepAwake(false);
}

void TDisplayPower::KeepAwake(bool keep)
{
    // A repeated request does nothing, so saved settings are never overwritten with the held-off
    // ones.
    if (keep == FAwake)
        return;
    FAwake = keep;
    Inhibit(keep);
#ifdef ORVANTA_HAS_XCB
    xcb_connection_t* connection = X11();
    if (!connection)
        return;
    if (keep) {
        xcb_get_screen_saver_reply_t* saver = xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr);
        // With no reply nothing is saved, and a later release has nothing to restore.
        if (!saver)
            return;
        TSaved saved{saver->timeout, saver->interval, saver->prefer_blanking, saver->allow_exposures, false};
        std::free(saver);
        // A timeout of 0 turns the server's screen saver off; the other settings stay as they
        // were.
        xcb_set_screen_saver(connection, 0, int16_t(saved.Interval), uint8_t(saved.PreferBlanking), uint8_t(saved.AllowExposures));
#ifdef ORVANTA_HAS_XCB_DPMS
        const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection, &xcb_dpms_id);
        if (dpms && dpms->present) {
            if (xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(connection, xcb_dpms_info(connection), nullptr)) {
                saved.DpmsEnabled = info->state;
                std::free(info);
            }
            // DPMS is turned off only when it was on, so the release turns it on again only in
            // that case.
            if (saved.DpmsEnabled)
                xcb_dpms_disable(connection);
        }
#endif
        FSaved = saved;
    } else if (FSaved) {
        xcb_set_screen_saver(connection, int16_t(FSaved->Timeout), int16_t(FSaved->Interval), uint8_t(FSaved->PreferBlanking),
                             uint8_t(FSaved->AllowExposures));
#ifdef ORVANTA_HAS_XCB_DPMS
        if (FSaved->DpmsEnabled)
            xcb_dpms_enable(connection);
#endif
        FSaved.reset();
    }
    xcb_flush(connection);
#endif
}

bool TDisplayPower::PowerDown(bool down)
{
    // A request for the state already held changes nothing and returns that state.
    if (down == FPoweredDown)
        return FPoweredDown;
    const bool x11 = PowerDownX11(down);
    // The outputs are tried only when X11 could not do it.
    const bool done = x11 || PowerDownOutputs(down);
    if (down && !FWaySaid) {
        FWaySaid = true;
        std::fputs(x11    ? "Orvanta: the screen is switched off through the X server's DPMS.\n"
                   : done ? "Orvanta: the screen is switched off through the compositor's output power management.\n"
                          : "Orvanta: this desktop offers no way to switch the screen off; the window is black instead.\n",
                   stderr);
    }
    // On failure the state is kept, so a later call tries again.
    if (done)
        FPoweredDown = down;
    return done;
}

bool TDisplayPower::PowerDownOutputs(bool down)
{
    // Looked up once; an empty result is kept too, so a system without the outputs is not searched
    // again.
    if (!FOutputsLooked) {
        FOutputsLooked = true;
        FOutputs = TOutputPower::Find();
    }
    return FOutputs && FOutputs->Set(!down);
}

bool TDisplayPower::PowerDownX11(bool down)
{
#if defined(ORVANTA_HAS_XCB) && defined(ORVANTA_HAS_XCB_DPMS)
    xcb_connection_t* connection = X11();
    if (!connection)
        return false;
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection, &xcb_dpms_id);
    if (!dpms || !dpms->present)
        return false;
    xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(connection, xcb_dpms_capable(connection), nullptr);
    const bool can = capable && capable->capable;
    std::free(capable);
    if (!can)
        return false;
    // Forcing a level needs DPMS enabled; held awake, it is enabled again afterwards.
    if (down) {
        xcb_dpms_enable(connection);
        xcb_dpms_force_level(connection, XCB_DPMS_DPMS_MODE_OFF);
    } else {
        xcb_dpms_force_level(connection, XCB_DPMS_DPMS_MODE_ON);
        // While held awake, DPMS must stay off after the forced level, as KeepAwake left it.
        if (FAwake && FSaved)
            xcb_dpms_disable(connection);
    }
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(down);
    return false;
#endif
}

void TDisplayPower::Inhibit(bool inhibit)
{
#ifdef ORVANTA_HAS_DBUS
    // Without a session bus nothing is asked, and no cookie is ever held.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (!inhibit) {
        // With the request still pending there is no cookie yet; the answer handler releases it
        // when it comes.
        if (FCookie) {
            QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
            call << *FCookie;
            bus.send(call);
            FCookie.reset();
        }
        return;
    }
    // At most one request is in flight, so inhibitions are not stacked.
    if (FInhibitAsked || FCookie)
        return;
    FInhibitAsked = true;
    QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
    call << QGuiApplication::applicationDisplayName() << QStringLiteral("A wall screen is showing");
    // Asked without waiting: a desktop that is slow to answer never holds the program up.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        // Cleared on error too, so that a later KeepAwake(true) asks again.
        FInhibitAsked = false;
        const QDBusPendingReply<uint> reply = *answer;
        if (reply.isError())
            return;
        FCookie = reply.value();
        // A release that came while the request was pending is carried out as soon as the cookie
        // arrives.
        if (!FAwake)
            Inhibit(false);
    });
#else
    Q_UNUSED(inhibit);
#endif
}
