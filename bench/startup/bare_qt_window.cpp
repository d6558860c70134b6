// The yardstick of the start-up benchmark: a bare Qt Widgets window. It shows one small window and,
// once the event loop runs, prints one line, as the program prints its first line when it runs
// headless. It runs until it is terminated.
#include <iostream>

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(320, 32);
    window.show();
    QTimer::singleShot(0, [] { std::cout << "shown" << std::endl; });
    return QApplication::exec();
}
