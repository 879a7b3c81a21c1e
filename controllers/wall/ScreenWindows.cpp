/*
 * Keeps one window for each screen that a site entry names. Update is called when a screen comes
 * or goes and when the entries change: it marks windows that are no longer wanted by clearing
 * their Screen, makes windows for newly named screens, emits Changed so that sites can move, and
 * only then frees the marked windows. An application-wide event filter remembers the last press in
 * an owned window, and after an activation it judges later whether to emit KeysTaken. StageOf
 * resolves a site to its entry, then its screen, then its window.
 */
#include "controllers/wall/ScreenWindows.h"

#include "platform/TabControl.h"
#include "views/ViewScreen.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// A window manager hands the keyboard over on a press before the press itself arrives: an
// activation is judged once both had time to come.
constexpr int PressSettlesMs = 300;
// A press counts toward an activation if it is no older than this when the check runs, which is
// PressSettlesMs after the activation.
constexpr int PressCountsMs = 1500;

} // namespace

TScreenWindows::TScreenWindows()
{
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { Update(false); });
    // Queued: the screen is still listed while it is being removed.
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { Update(false); }, Qt::QueuedConnection);
}

TScreenWindows::~TScreenWindows() = default;

bool TScreenWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only presses, touch begins and activations on widgets matter, and only while some window
    // exists; every event is passed on, since the filter always returns false.
    if ((type != QEvent::MouseButtonPress && type != QEvent::TouchBegin && type != QEvent::WindowActivate) || !watched->isWidgetType()
        || FWindows.empty())
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    const auto owned = std::find_if(FWindows.cbegin(), FWindows.cend(), [window](const auto& own) { return own->Form.get() == window; });
    if (owned == FWindows.cend())
        return false;
    // A press or touch in an owned window restarts the clock; a later activation of the same
    // window is then put down to it.
    if (type != QEvent::WindowActivate) {
        FPressedIn = window;
        FPressed.start();
        return false;
    }
    // Each of its widgets hears of it; the window's own is enough.
    if (watched != window)
        return false;
    // The QPointer turns to null if the window is freed during the delay, and then nothing is
    // emitted. Example: a press at 0 ms and an activation at 10 ms are checked at 310 ms; 310 is
    // under 1500, so the press counts and KeysTaken is not sent.
    QTimer::singleShot(PressSettlesMs, this, [this, form = QPointer<const QWidget>(window)] {
        const bool pressed = FPressedIn == form && FPressed.isValid() && !FPressed.hasExpired(PressCountsMs);
        if (form && form->isActiveWindow() && !pressed)
            Q_EMIT KeysTaken();
    });
    return false;
}

void TScreenWindows::SetEntries(const QStringList& entries)
{
    FEntries = entries;
    // Sites may have changed windows with no window made or closed.
    Update(true);
}

void TScreenWindows::SetDark(bool dark)
{
    FDark = dark;
    for (const auto& window : FWindows)
        window->Form->tcPages->setVisible(!dark);
}

QScreen* TScreenWindows::ScreenOf(const QString& entry)
{
    if (entry.isEmpty())
        return nullptr;
    const QList<QScreen*> screens = QGuiApplication::screens();
    bool isNumber = false;
    const int number = entry.toInt(&isNumber);
    // Numbers count from 1: with two screens, "2" gives the second and "0" or "3" give null. A
    // number is never matched against screen names.
    if (isNumber)
        return number >= 1 && number <= screens.size() ? screens.at(number - 1) : nullptr;
    for (QScreen* screen : screens) {
        if (screen->name().compare(entry, Qt::CaseInsensitive) == 0)
            return screen;
    }
    return nullptr;
}

TScreenWindows::TWindow* TScreenWindows::WindowOf(const QScreen* screen)
{
    for (const auto& window : FWindows) {
        // A null screen never matches, so windows marked as going are not found.
        if (screen && window->Screen == screen)
            return window.get();
    }
    return nullptr;
}

TStage* TScreenWindows::StageOf(int site)
{
    // A site past the end of the entries gets an empty entry, hence no screen, hence the main
    // window.
    TWindow* window = WindowOf(ScreenOf(FEntries.value(site)));
    return window ? &window->Stage : nullptr;
}

std::vector<TStage*> TScreenWindows::Stages()
{
    std::vector<TStage*> stages;
    for (const auto& window : FWindows) {
        // Windows marked as going are left out, even while Changed is being handled.
        if (window->Screen)
            stages.push_back(&window->Stage);
    }
    return stages;
}

void TScreenWindows::Update(bool entriesChanged)
{
    QList<QScreen*> wanted;
    for (const QString& entry : std::as_const(FEntries)) {
        // Two sites naming the same screen share one window.
        if (QScreen* screen = ScreenOf(entry); screen && !wanted.contains(screen))
            wanted.append(screen);
    }
    bool changed = entriesChanged;
    for (const auto& window : FWindows) {
        // A window also goes when its screen has left the system, even if an entry still names it.
        if (!wanted.contains(window->Screen) || !QGuiApplication::screens().contains(window->Screen)) {
            window->Screen = nullptr;
            changed = true;
        }
    }
    for (QScreen* screen : std::as_const(wanted)) {
        if (!WindowOf(screen)) {
            auto window = std::make_unique<TWindow>();
            window->Screen = screen;
            window->Form = std::make_unique<TfrmScreen>(screen);
            window->Stage.Area = window->Form->tcPages;
            // A new window follows the current dark state.
            window->Form->tcPages->setVisible(!FDark);
            FWindows.push_back(std::move(window));
            changed = true;
        }
    }
    if (!changed)
        return;
    // Emitted before the erase, so that handlers can take pages out of a going window while its
    // form still exists; the erase then frees the form through its unique_ptr.
    Q_EMIT Changed();
    FWindows.erase(std::remove_if(FWindows.begin(), FWindows.end(), [](const auto& window) { return !window->Screen; }),
                   FWindows.end());
}
