/*
 * Turns the outputs under the program's windows off and on through the wlroots output power
 * protocol, using a Wayland event queue of its own so that Qt's dispatching never runs these
 * listeners. Find binds the power manager from the registry in one roundtrip on that queue and
 * returns null when the compositor announces none. Set asks for one switch per output, waits for
 * one more roundtrip on the same queue and reads any failure from one answer shared by all of the
 * switches. The screens switched off are kept, so that a later Set(true) reaches them even after
 * their windows are gone.
 */
#include "platform/OutputPower.h"

#ifdef ORVANTA_HAS_OUTPUT_POWER
#include "wlr-output-power-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#endif

#ifdef ORVANTA_HAS_OUTPUT_POWER
namespace {

// Binds only the first manager announced, at version 1; data points at the manager field, so once
// it is set, further announcements are passed over.
void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto** manager = static_cast<zwlr_output_power_manager_v1**>(data);
    if (!*manager && std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0)
        *manager = static_cast<zwlr_output_power_manager_v1*>(wl_registry_bind(registry, name, &zwlr_output_power_manager_v1_interface, 1));
}

// The manager, once bound, is kept until the destructor, whatever the registry says later.
void Withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener{Announced, Withdrawn};

// What the compositor says of one output's power.
struct TAnswer
{
    // Set when any one output fails; every switch made in a single Set call shares this one
    // answer.
    bool Failed = false;
};

void ModeSet(void*, zwlr_output_power_v1*, uint32_t) {}

void Failed(void* data, zwlr_output_power_v1*)
{
    static_cast<TAnswer*>(data)->Failed = true;
}

const zwlr_output_power_v1_listener PowerListener{ModeSet, Failed};

} // namespace

std::unique_ptr<TOutputPower> TOutputPower::Find()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display)
        return nullptr;
    std::unique_ptr<TOutputPower> power(new TOutputPower);
    power->FDisplay = display;
    // The wrapper puts the registry, and so the manager bound from it, on FQueue; only roundtrips
    // on that queue deliver their events, and Qt's queue is never waited on here.
    power->FQueue = wl_display_create_queue(display);
    power->FDisplayOnQueue = static_cast<wl_proxy*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(power->FDisplayOnQueue, power->FQueue);
    power->FRegistry = wl_display_get_registry(reinterpret_cast<wl_display*>(power->FDisplayOnQueue));
    wl_registry_add_listener(power->FRegistry, &RegistryListener, &power->FManager);
    // One roundtrip is enough for every global to be announced, so FManager is set by now if the
    // compositor offers it.
    wl_display_roundtrip_queue(display, power->FQueue);
    // Without a manager the object is dropped, and its destructor frees the queue, wrapper and
    // registry made above.
    return power->FManager ? std::move(power) : nullptr;
}

// The proxies go first, then the wrapper, and the queue last, since they were on it.
TOutputPower::~TOutputPower()
{
    if (FManager)
        zwlr_output_power_manager_v1_destroy(FManager);
    if (FRegistry)
        wl_registry_destroy(FRegistry);
    if (FDisplayOnQueue)
        wl_proxy_wrapper_destroy(FDisplayOnQueue);
    if (FQueue)
        wl_event_queue_destroy(FQueue);
}

bool TOutputPower::Set(bool on)
{
    QList<QScreen*> screens;
    // Those switched off come on again, though the windows on them are gone by now (at the end).
    for (const QPointer<QScreen>& screen : std::as_const(FOff)) {
        if (on && screen)
            screens.append(screen);
    }
    // Screens under visible windows are added, each one once, even if it is already in the list
    // from FOff.
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->screen() && !screens.contains(window->screen()))
            screens.append(window->screen());
    }
    // Off before any window is shown (a wall starting outside its hours): every output.
    if (screens.isEmpty())
        screens = QGuiApplication::screens();
    // Replaced on every call: empty after an on, and after an off exactly the screens just asked
    // to go off.
    FOff.clear();
    if (!on) {
        for (QScreen* screen : std::as_const(screens))
            FOff.append(screen);
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QList<zwlr_output_power_v1*> powers;
    TAnswer answer;
    for (QScreen* screen : std::as_const(screens)) {
        auto* output = static_cast<wl_output*>(native->nativeResourceForScreen("output", screen));
        // A screen with no wl_output behind it is skipped; if none has one, nothing is asked and
        // Set returns false.
        if (!output)
            continue;
        zwlr_output_power_v1* power = zwlr_output_power_manager_v1_get_output_power(FManager, output);
        zwlr_output_power_v1_add_listener(power, &PowerListener, &answer);
        zwlr_output_power_v1_set_mode(power, on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF);
        powers.append(power);
    }
    // Once the compositor answered, the switches are done with; the outputs stay as set.
    const bool answered = wl_display_roundtrip_queue(FDisplay, FQueue) >= 0;
    for (zwlr_output_power_v1* power : std::as_const(powers))
        zwlr_output_power_v1_destroy(power);
    // Example: two outputs, one refused: the roundtrip succeeds and two switches were asked, but
    // answer.Failed is set, so false.
    return answered && !powers.isEmpty() && !answer.Failed;
}
#else
// Built without libwayland-client: no compositor's switch to find.
std::unique_ptr<TOutputPower> TOutputPower::Find()
{
    return nullptr;
}

TOutputPower::~TOutputPower() = default;

bool TOutputPower::Set(bool)
{
    return false;
}
#endif
