// Grabs the designer's window with a design opened into a PNG file, for docs/:
//   designer_snapshots DIR [DESIGN]
// writes DIR/designer.png of DESIGN, by default the README's example design.
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

#include "design_window.h"
#include "designer_application.h"
#include "separator.h"
#include "user_dialogs.h"

namespace {

using crossover::designer::UserDialogs;

// A snapshot asks nothing; a failure to open is said on standard error.
class Unasked final : public UserDialogs {
public:
    Unsaved AskUnsaved(QWidget*, const QString&) override { return Unsaved::Discard; }
    QString OpenPath(QWidget*, const QString&) override { return {}; }
    QString SavePath(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString MeasurementPath(QWidget*, const QString&, const QString&) override { return {}; }
    QString Choose(QWidget*, const QString&, const QStringList&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recent files of a snapshot stay out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    crossover::designer::DesignerApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QDir directory(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("."));
    const QString design =
        arguments.size() > 2 ? arguments.at(2) : QStringLiteral(CROSSOVER_SOURCE_DIR "/docs/example-design.json");
    // The README shows the full stop, whatever the locale of the machine that makes the picture.
    crossover::SetDecimalSeparator('.');

    Unasked dialogs;
    crossover::designer::DesignWindow window(dialogs);
    window.resize(1300, 680);
    window.show();
    if (!window.OpenFile(design))
        return 1;
    QTest::qWait(100);
    const QString path = directory.filePath(QStringLiteral("designer.png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "designer_snapshots: %s cannot be written\n", qPrintable(path));
        return 1;
    }
    return 0;
}
