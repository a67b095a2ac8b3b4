#include <QCoreApplication>

// Puts a newer program file in place of the old one and starts the program again; filled in with
// the update check.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
