#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "usage: tavro-setup DIR\n");
    return argc < 2 ? 2 : 0;
}
