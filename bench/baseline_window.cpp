// The start-up baseline: the least a Qt Widgets program does before its first window is
// mapped, with one label so that the fonts load.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Бросок"));
    label.resize(400, 200);
    label.show();
    return QApplication::exec();
}
