// The least a Qt Widgets program does before its window is visible: the yardstick against which
// discant's start is measured (gui_start_bench.cpp). It shows an empty window and quits.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(780, 500);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
