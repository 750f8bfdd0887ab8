// The yardstick for start-up: a bare Qt window (with --gl, one holding an OpenGL widget),
// measured by the same probe as the program.

#include "shell/StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QVBoxLayout>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("QZ_Brisa"), central));
    QOpenGLWidget* gl = nullptr;
    if (argc > 1 && std::strcmp(argv[1], "--gl") == 0) {
        gl = new QOpenGLWidget(central);
        layout->addWidget(gl, 1);
    }
    window.setCentralWidget(central);
    window.resize(960, 680);
    // The GL widget's frame counts once it is composed into the window.
    StartupProbe* probe = StartupProbe::install(window);
    if (probe && gl)
        QObject::connect(gl, &QOpenGLWidget::frameSwapped, probe, &StartupProbe::glFrameShown);
    window.show();
    return QApplication::exec();
}
