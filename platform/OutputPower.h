#pragma once

#include <QList>
#include <QPointer>
#include <QScreen>
#include <memory>

struct wl_display;
struct wl_event_queue;
struct wl_proxy;
struct wl_registry;
struct zwlr_output_power_manager_v1;

// The compositor's own switch for its outputs' power (wlroots' output power management, offered
// by labwc, cage, sway and most kiosk compositors built on wlroots), for a program on Wayland,
// where no one may power a display down through the display itself.
class TOutputPower
{
public:
    // Null where the program is not on Wayland or the compositor offers no such switch.
    static std::unique_ptr<TOutputPower> Find();
    ~TOutputPower();

    // Every output that shows one of the program's windows (every output, before one is shown),
    // off; on: those again, and every output that shows one now. False where the compositor could not.
    bool Set(bool on);

private:
    TOutputPower() = default;

    wl_display* FDisplay = nullptr;
    // Answers to the program's own questions come on a queue of their own, apart from Qt's.
    wl_event_queue* FQueue = nullptr;
    wl_proxy* FDisplayOnQueue = nullptr;
    wl_registry* FRegistry = nullptr;
    zwlr_output_power_manager_v1* FManager = nullptr;
    QList<QPointer<QScreen>> FOff;
};
