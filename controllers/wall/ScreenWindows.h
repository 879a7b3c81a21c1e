#pragma once

#include "controllers/wall/Stage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QScreen;
class QWidget;
class TfrmScreen;

// The windows of the screens sites are given to: one for each screen present that a site names,
// made when the screen comes and closed when it goes, so that its sites go back to the main
// window and return with it, with no restart. They leave the keyboard to the main window: shown
// without taking it, and giving it back when a window manager hands it to them, unless someone
// pressed in one to use its page.
class TScreenWindows : public QObject
{
    Q_OBJECT

public:
    TScreenWindows();
    ~TScreenWindows() override;

    // Each site's screen as stored; the windows follow at once.
    void SetEntries(const QStringList& entries);
    // The stage of the window a site is shown in; null: the main window's.
    TStage* StageOf(int site);
    std::vector<TStage*> Stages();
    // Dark: every window black, its pages hidden from the engine, which pauses them.
    void SetDark(bool dark);
    // The screen an entry names: its name (any case) or its number from 1; null: none present.
    static QScreen* ScreenOf(const QString& entry);

Q_SIGNALS:
    // A screen's window was given the keyboard by no one's press in it: it belongs to the main window.
    void KeysTaken();
    // Windows came or are going: every site is to be put where StageOf says. Pages still in a
    // going window must leave it now; it is freed after this.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TWindow {
        QScreen* Screen;
        std::unique_ptr<TfrmScreen> Form;
        TStage Stage;
    };
    void Update(bool entriesChanged);
    TWindow* WindowOf(const QScreen* screen);

    QStringList FEntries;
    bool FDark = false;
    // The last press of a mouse button or a finger in a screen's window.
    const QWidget* FPressedIn = nullptr;
    QElapsedTimer FPressed;
    std::vector<std::unique_ptr<TWindow>> FWindows;
};
