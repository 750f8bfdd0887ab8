// The yardstick for the command line: a program on QtCore alone that starts and ends.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::puts("ok");
    return 0;
}
