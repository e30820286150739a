#include "application.h"

#include <QFont>
#include <QIcon>

#include "look.h"
#include "number_text.h"

namespace crossover::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Liberation Sans has the metrics of Arial and comes closest to MS Sans Serif.
    const QStringList sansSerif = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sansSerif);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sansSerif);
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    ReadDecimalSeparatorFromLocale();
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparatorFromLocale();
    return QApplication::event(event);
}

Program::Program(MessageDisplay& display) : Form1(display, Form2, Form3) {}

void Program::Start()
{
    CentreOnDesktop(Form1);
    Form1.show();
}

}  // namespace crossover::ui
