#include "designer_application.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>

#include "separator.h"

namespace crossover::designer {

DesignerApplication::DesignerApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("vyhybky"));
    setApplicationName(QStringLiteral("crossover-designer"));
    setDesktopFileName(QStringLiteral("sk.vyhybky.CrossoverDesigner"));
    // The program speaks Slovak whatever the locale, so its standard dialogs do too.
    if (translator_.load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&translator_);
    ReadDecimalSeparatorFromLocale();
}

bool DesignerApplication::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        const char before = DecimalSeparator();
        ReadDecimalSeparatorFromLocale();
        if (DecimalSeparator() != before)
            Q_EMIT DecimalSeparatorChanged();
    }
    return QApplication::event(event);
}

void DesignerApplication::SetProgramIcon()
{
    // Read as PNG outright: detecting the format would load every image plugin first.
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/icon.png"), "PNG")));
}

}  // namespace crossover::designer
