/*
 * Sets up the Qt application: its names, the Slovak texts of the standard dialogs and the decimal
 * separator of the locale. Two translators answer the toolkit's lookups, Qt's own catalogue when
 * it loads and a small built-in table beside it. A later change of locale arrives in event(),
 * which reads the separator again and signals when it differs.
 */
#include "designer_application.h"

#include <string_view>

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
    // Qt asks the translator installed last first, so this table is tried before the catalogue. A
    // null string from it sends the lookup on to the catalogue.
    installTranslator(&missing_);
    ReadDecimalSeparatorFromLocale();
}

QString DesignerApplication::MissingTexts::translate(const char* context, const char* sourceText, const char*,
                                                    int) const
{
    static const struct {
        std::string_view context;
        std::string_view source;
        const char* text;
    } kTexts[] = {
        {"QPlatformTheme", "OK", "OK"},
        {"QPlatformTheme", "Save", "Uložiť"},
        {"QPlatformTheme", "Discard", "Zahodiť"},
        {"QPlatformTheme", "Cancel", "Zrušiť"},
        {"QPlatformTheme", "Close", "Zavrieť"},
        {"QPlatformTheme", "Open", "Otvoriť"},
        {"QPlatformTheme", "&Yes", "&Áno"},
        {"QPlatformTheme", "&No", "&Nie"},
        {"QFileDialog", "Cancel", "Zrušiť"},
        {"QAbstractFileIconProvider", "Folder", "Priečinok"},
        {"QAbstractFileIconProvider", "File", "Súbor"},
        {"QAbstractFileIconProvider", "Drive", "Jednotka"},
    };
    // The comparisons below build string views from these pointers, which a null pointer must not
    // reach.
    if (context == nullptr || sourceText == nullptr)
        return {};
    for (const auto& entry : kTexts)
        if (entry.context == context && entry.source == sourceText)
            return QString::fromUtf8(entry.text);
    return {};
}

bool DesignerApplication::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        // Kept from before the new reading, so that a locale change from comma to comma emits
        // nothing.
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
