// The cheapest Qt Widgets program that shows a main window of the designer's size
// with text in it: the baseline for start-up. The one label matters, because the
// first text loads the font database, which any window that shows text pays for.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Návrh výhybky")));
    window.resize(1300, 680);  // As crossover-designer's main window.
    window.show();
    return application.exec();
}
