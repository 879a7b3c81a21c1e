#pragma once

#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

// Full screen for a top-level window. Where a window manager acts on the request, the window
// state is all it takes. On a bare X session (a kiosk started with xinit) nobody acts on it, so
// the window covers its screen itself and gets its size and place back when it leaves. Some
// compositors (cage 0.1.4) pass over a request made before the window is first shown: it is
// made once more when the compositor has placed the window without it.
class TScreenFill : public QObject
{
public:
    explicit TScreenFill(QWidget* window);

    void SetFullScreen(bool fullScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
    bool FAskAgain = false;
    // Where the window stood before it covered its screen itself.
    std::optional<QRect> FNormal;
};

// Whether a window manager runs on the display: always so but on X11, where one says so on
// the root window.
bool HasWindowManager();
