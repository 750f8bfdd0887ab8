#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

// The borderless start-up window. It shows the program's picture, and once it has been
// shown it asks, a moment later, for the main window to be opened (startRequested); the
// program entry does the opening. It stays hidden for the rest of the run and never keeps
// the program alive on its own.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 268;
    // The lower-left strip of the picture with the maker's name; the about box's link
    // lies over it.
    static constexpr int kMakerWidth = 257;
    static constexpr int kMakerHeight = 41;
    static constexpr int kStartDelayMs = 500;

    explicit SplashScreen(QWidget* parent = nullptr);

    // The picture shared by the splash and the about box, drawn once.
    static const QImage& picture();
    static QRect makerRect() { return {0, kHeight - kMakerHeight, kMakerWidth, kMakerHeight}; }

    // Puts a borderless window of the picture's size in the middle of its screen.
    static void centreOnScreen(QWidget& w);

signals:
    // Emitted once, at the end of the splash's first paint: the moment to prepare what
    // startRequested will need, while the picture is on the screen.
    void firstPainted();
    // Emitted once, kStartDelayMs after the splash was first shown.
    void startRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTimer m_timer;
    bool m_started = false;
    bool m_painted = false;
};
