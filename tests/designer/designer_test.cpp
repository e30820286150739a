#include <QAbstractFileIconProvider>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QThread>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QToolButton>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>

#include "calculation.h"
#include "design_file.h"
#include "design_window.h"
#include "fault_cases.h"
#include "designer_application.h"
#include "inputs_panel.h"
#include "parts_view.h"
#include "plot_panel.h"
#include "plot_widget.h"
#include "qt_painter.h"
#include "separator.h"
#include "user_dialogs.h"

using crossover::analysis::Driver;
using crossover::designer::DesignWindow;
using crossover::designer::Field;
using crossover::designer::FieldRef;
using crossover::designer::UserDialogs;
using crossover::report::PageId;

namespace {

// Answers every question as the test has set it and records what was asked.
class ScriptedDialogs final : public UserDialogs {
public:
    Unsaved AskUnsaved(QWidget*, const QString& name) override
    {
        asked.append(name);
        return answer;
    }
    QString OpenPath(QWidget*, const QString&) override { return openPath; }
    QString SavePath(QWidget*, const QString& offered, const QString&) override
    {
        suggested = offered;
        return savePath;
    }
    void ShowError(QWidget*, const QString& text) override { errors.append(text); }
    QString MeasurementPath(QWidget*, const QString& folder, const QString&) override
    {
        measurementFolder = folder;
        return measurementPath;
    }
    QString Choose(QWidget*, const QString&, const QStringList& offered) override
    {
        choices = offered;
        return choice;
    }

    Unsaved answer = Unsaved::Cancel;
    QString openPath;
    QString savePath;
    QString suggested;
    QStringList asked;
    QStringList errors;
    QString measurementPath;
    QString measurementFolder;
    QStringList choices;
    QString choice;
};

// An impedance measurement: a resistance of `ohms` with a little phase, 10 Hz to 40 kHz.
void WriteImpedance(const QString& path, double ohms)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "* Hz Ohm deg\n";
    for (double f = 10; f <= 40000; f *= 1.2)
        text += QByteArray::number(f, 'g', 10) + ' ' + QByteArray::number(ohms + f / 10000, 'g', 10) + " 2\n";
    file.write(text);
}

// Three-way with the pad, a modelled woofer and E12: every kind of part the list has.
// The mouse over a point of a widget, whichever window the pointer was over before.
void Hover(QWidget& widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

crossover::design::DesignSettings ThreeWayDesign()
{
    crossover::design::DesignSettings settings;
    settings.title = "Skúška";
    settings.bands = crossover::design::Bands::ThreeWay;
    settings.woofer = "8";
    settings.midrange = "8";
    settings.tweeter = "6";
    settings.lower = "500";
    settings.upper = "4000";
    settings.attenuation = "6";
    settings.drivers[0] = crossover::design::DriverSettings{"6.2", "0.9", "38", "3.1", "0.42", {}, {}, {}};
    settings.series = crossover::analysis::ESeries::E12;
    return settings;
}

const QStringList kThreeWayOptions = {
    "--bands", "3", "--woofer", "8", "--midrange", "8", "--tweeter", "6", "--lower", "500", "--upper", "4000",
    "--attenuation", "6", "--series", "E12", "--driver", "woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42",
    "--decimal-separator", ".",
};

// Each part of crossover-calc's listing as "label value unit standard deviation".
QStringList CliParts(const QStringList& options)
{
    QProcess calc;
    calc.start(QStringLiteral(CROSSOVER_CALC), options);
    calc.waitForFinished();
    const QRegularExpression part(QStringLiteral(R"(^ +(\S+) = (\S+) (\S+)   E12: (\S+) \S+ \((\S+) %\)$)"));
    QStringList parts;
    for (const QString& line : QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const auto match = part.match(line); match.hasMatch())
            parts.append(QStringList{match.captured(1), match.captured(2), match.captured(3), match.captured(4),
                                     match.captured(5)}
                             .join(QLatin1Char(' ')));
    return parts;
}

// The three-way design with one more setting of crossover-calc's, and the options it stands for.
std::pair<crossover::design::DesignSettings, QStringList> ThreeWayVariant(const QString& variant)
{
    auto settings = ThreeWayDesign();
    QStringList options = kThreeWayOptions;
    if (variant == QStringLiteral("alignment")) {
        settings.alignment = crossover::design::AlignmentSettings{"LR4", "BW3"};
        options += {"--lowpass", "LR4", "--highpass", "BW3"};
    } else if (variant == QStringLiteral("real parts")) {
        crossover::design::RealPartsSettings parts;
        parts.wire = "0.8";
        parts.toleranceL = "5";
        parts.toleranceC = "10";
        parts.samples = "40";
        parts.seed = "7";
        parts.voltage = "12";
        parts.dcr["12dB-LP-L1"] = "0.31";
        settings.realParts = parts;
        options += {"--wire", "0.8",    "--tolerance", "L=5,C=10", "--samples", "40",
                    "--seed", "7",      "--voltage",   "12",       "--dcr",     "12dB-LP-L1=0.31"};
    }
    return {settings, options};
}

// Chooses an item as the user does, so that the window hears of it: an alignment by its code, "LR4".
void Choose(QComboBox& combo, const QString& text)
{
    const int index = combo.findData(text) >= 0 ? combo.findData(text) : combo.findText(text);
    QVERIFY(index >= 0);
    combo.setCurrentIndex(index);
    Q_EMIT combo.activated(index);
}

QStringList WindowParts(const DesignWindow& window)
{
    QStringList parts;
    for (const auto& row : window.Parts().Rows()) {
        QString unit = QString::fromStdString(row.unit);
        unit = unit == QStringLiteral("Ω") ? QStringLiteral("Ohm") : unit == QStringLiteral("µF") ? QStringLiteral("uF") : unit;
        parts.append(QStringList{QString::fromStdString(row.label), QString::fromStdString(row.value), unit,
                                 QString::fromStdString(row.standard), QString::fromStdString(row.deviation)}
                         .join(QLatin1Char(' ')));
    }
    return parts;
}

void Type(QLineEdit& entry, const QString& text)
{
    entry.selectAll();
    if (text.isEmpty())
        QTest::keyClick(&entry, Qt::Key_Delete);
    QTest::keyClicks(&entry, text);
}

// Pastes the text over an entry's, one edit however long: typed, each keystroke would recalculate.
void Paste(QLineEdit& entry, const QString& text)
{
    QApplication::clipboard()->setText(text);
    entry.selectAll();
    QTest::keyClick(&entry, Qt::Key_V, Qt::ControlModifier);
}

// The smallest text a layout draws.
struct SmallestText : crossover::plot::Painter {
    void Begin(double, double) override {}
    void Line(crossover::plot::Point, crossover::plot::Point, const crossover::plot::Pen&) override {}
    void Curve(const crossover::plot::Runs&, const crossover::plot::Pen&) override {}
    void Frame(const crossover::plot::Box&, const crossover::plot::Pen&) override {}
    void Area(const crossover::plot::Runs&, const std::string&, double) override {}
    void Dot(crossover::plot::Point, double, const std::string&, bool) override {}
    void Text(crossover::plot::Point, std::string_view, const crossover::plot::TextStyle& style) override
    {
        size = std::min(size, style.size);
        ++texts;
    }
    void PushClip(const crossover::plot::Box&) override {}
    void PopClip() override {}
    double size = 1e9;
    int texts = 0;
};

}  // namespace

class DesignerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { crossover::SetDecimalSeparator('.'); }

    void OpeningAFileFillsTheInputsAndListsTheCalculatorsParts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("three-way.json"));
        crossover::design::SaveDesign(path.toStdString(), ThreeWayDesign(), '.');
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);

        QVERIFY(window.OpenFile(path));
        auto& inputs = window.Inputs();
        QVERIFY(inputs.ThreeWay()->isChecked());
        QCOMPARE(inputs.Entry(FieldRef{Field::Lower})->text(), QStringLiteral("500"));
        QCOMPARE(inputs.Entry(FieldRef{Field::Attenuation})->text(), QStringLiteral("6"));
        QVERIFY(inputs.PadWanted()->isChecked());
        QVERIFY(inputs.Modelled(Driver::Woofer)->isChecked());
        QCOMPARE(inputs.Entry(FieldRef{Field::Qes, Driver::Woofer})->text(), QStringLiteral("0.42"));
        QCOMPARE(inputs.TitleEntry()->text(), QStringLiteral("Skúška"));
        QVERIFY(!window.Modified());
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("three-way.json")));

        const QStringList expected = CliParts(kThreeWayOptions);
        QCOMPARE(expected.size(), 26 + 5);  // every cell and the woofer's five network parts
        QCOMPARE(WindowParts(window), expected);
        QVERIFY(window.Result().Analysed());
        QVERIFY(window.Result().report.asBuilt.has_value());

        window.Parts().Copy();
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("Skupina\tSúčiastka\tHodnota\tJednotka\tE12\tOdchýlka (%)"));
        QCOMPARE(lines.at(1).split(QLatin1Char('\t')).size(), 6);
    }

    void AnEditRecalculatesAndUndoTakesItBack()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        const QString before = QString::fromStdString(window.Parts().Rows().front().value);
        const int calculations = window.Calculations();

        QLineEdit& base = *window.Inputs().Entry(FieldRef{Field::Base});
        Type(base, QStringLiteral("2500"));
        QVERIFY(window.Calculations() > calculations);
        QCOMPARE(window.Settings().base, std::string("2500"));
        QVERIFY(QString::fromStdString(window.Parts().Rows().front().value) != before);
        QVERIFY(window.Modified());
        QVERIFY(window.isWindowModified());
        // Typing into one entry is one step of undo.
        QCOMPARE(window.UndoStack().count(), 1);

        window.UndoStack().undo();
        QCOMPARE(base.text(), QStringLiteral("3000"));
        QCOMPARE(QString::fromStdString(window.Parts().Rows().front().value), before);
        QVERIFY(!window.Modified());
        window.UndoStack().redo();
        QCOMPARE(base.text(), QStringLiteral("2500"));
    }

    // On a 1366×768 screen the plot's smallest text is the window's own, drawn at the widget's pixels,
    // one page or every page alike; a plot too tall for the widget scrolls rather than shrinks.
    void ThePlotsTextIsNeverSmallerThanTheWindows()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.resize(1366, 740);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto& plot = window.PlotArea().Plot();
        const int windowText = QFontInfo(plot.font()).pixelSize();
        QVERIFY(windowText > 0);
        for (const auto& page : {std::optional<std::string>(std::string()), std::optional<std::string>()}) {
            plot.SetPage(page);
            QVERIFY(plot.HasPlot());
            const crossover::plot::PlotLayout& layout = *plot.Layout();
            SmallestText smallest;
            layout.Draw(smallest);
            QVERIFY(smallest.texts > 0);
            QVERIFY2(smallest.size >= windowText, qPrintable(QStringLiteral("%1 px").arg(smallest.size)));
            const QPointF origin = plot.PointAt(layout.Panels().front().row, layout.Panels().front().kind,
                                                layout.Panels().front().axis.From()).value();
            QCOMPARE(origin.x(), layout.Panels().front().box.left);
            QVERIFY(layout.Width() <= plot.width());
            QCOMPARE(plot.Scrolls(), layout.Height() > plot.height() + 0.5);
            QVERIFY(!plot.toolTip().isEmpty());
        }
        // A larger window font, a plot text larger in proportion.
        SmallestText before;
        plot.Layout()->Draw(before);
        QFont larger = plot.font();
        larger.setPixelSize(windowText + 4);
        plot.setFont(larger);
        SmallestText smallest;
        plot.Layout()->Draw(smallest);
        QCOMPARE(smallest.size, before.size * (windowText + 4) / windowText);
    }

    void AnEditRedrawsThePlot()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto& plot = window.PlotArea().Plot();
        QVERIFY(plot.HasPlot());
        QTRY_VERIFY(plot.Frames() > 0);
        const int frames = plot.Frames();
        Type(*window.Inputs().Entry(FieldRef{Field::Base}), QStringLiteral("2000"));
        QTRY_VERIFY(plot.Frames() > frames);
        QCOMPARE(window.Result().report.crossovers, std::vector<long double>{2000});

        // A design that cannot be calculated has no curves; the plot says why.
        Type(*window.Inputs().Entry(FieldRef{Field::Base}), QStringLiteral("x"));
        QVERIFY(!plot.HasPlot());
    }

    // The plot keeps its legend, grid and scales from frame to frame while they stay the same:
    // after edits that change the scales and edits that do not, each frame is the one the
    // whole layout draws anew (the window's hairlines are pens up to 2 px).
    void EveryFrameIsTheLayoutDrawnAnew()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Apply(ThreeWayDesign());
        auto& plot = window.PlotArea().Plot();
        QLineEdit& woofer = *window.Inputs().Entry(FieldRef{Field::Woofer});
        for (const char* ohms : {"8", "8.2", "4", "4", "16", "8"}) {
            Type(woofer, QString::fromLatin1(ohms));
            QImage shown(plot.size(), QImage::Format_RGB32);
            plot.render(&shown);
            QImage anew(plot.size(), QImage::Format_RGB32);
            anew.fill(Qt::white);
            QPainter painter(&anew);
            crossover::plot::QtPainter surface(painter, 2);
            QVERIFY(plot.Layout() != nullptr);
            plot.Layout()->Draw(surface);
            painter.end();
            QVERIFY2(shown == anew, ohms);
        }
    }

    // The program's start: the window's first frame leaves the plot white, the next one draws it.
    void AHeldPlotIsDrawnInTheFrameAfterTheFirst()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto& plot = window.PlotArea().Plot();
        plot.resize(800, 500);
        int released = 0;
        plot.HoldFirstFrame([&released] { ++released; });
        QImage frame(plot.size(), QImage::Format_RGB32);
        frame.fill(Qt::black);
        plot.render(&frame);
        QCOMPARE(frame.pixelColor(0, 0), QColor(Qt::white));
        QVERIFY(frame.allGray());  // white alone
        QCOMPARE(plot.Frames(), 0);
        QTRY_COMPARE(released, 1);
        plot.render(&frame);
        QVERIFY(!frame.allGray());  // the coloured curves
        QCOMPARE(plot.Frames(), 1);
        QCOMPARE(released, 1);
    }

    // The plot takes its widget's shape at any size of the window, one page or all: the last
    // load panel reaches the widget's right edge and ends above its foot, where a fixed shape left margins;
    // every page, too many to fill the widget at a readable size, ends above the foot of the plot it scrolls.
    void ThePlotFillsItsWidget_data()
    {
        QTest::addColumn<bool>("every");
        QTest::newRow("one page") << false;
        QTest::newRow("every page") << true;
    }

    void ThePlotFillsItsWidget()
    {
        QFETCH(bool, every);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (every) {
            auto settings = window.Settings();
            settings.plot.page.reset();
            window.Apply(settings);
        }
        auto& plot = window.PlotArea().Plot();
        const std::size_t last = every ? window.Result().report.exact.pages.size() - 1 : 0;
        for (const QSize size : {QSize(1300, 680), QSize(1900, 700), QSize(1120, 1000)}) {
            window.resize(size);
            QTRY_VERIFY(plot.PointAt(last, crossover::plot::PanelKind::Load, plot.Range().second)->x()
                        >= plot.width() - 30);
            const QPointF corner = *plot.PointAt(last, crossover::plot::PanelKind::Load, plot.Range().second);
            const double foot = plot.Scrolls() ? plot.Layout()->Height() : plot.height();
            QVERIFY(plot.Scrolls() == every);
            QVERIFY2(corner.x() <= plot.width() && corner.y() < foot,
                     qPrintable(QStringLiteral("%1 %2 in %3 %4").arg(corner.x()).arg(corner.y())
                                    .arg(plot.width()).arg(plot.height())));
        }
    }

    void ThePlotReadsOutZoomsAndPans()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A grid with the crossover on it: 30 Hz times a whole power of 10^(1/96).
        auto settings = window.Settings();
        settings.grid.from = "30";
        settings.grid.to = "30000";
        window.Apply(settings);
        auto& plot = window.PlotArea().Plot();
        const auto at = plot.PointAt(0, crossover::plot::PanelKind::Level, 3000);
        QVERIFY(at.has_value());

        // Both 6 dB/okt. sections are 3.01 dB down at the crossover, |1/(1+j)| = 1/√2,
        // and their sum is flat: 1/(1+j) + j/(1+j) = 1.
        QTest::mouseMove(&plot, at->toPoint());
        QCOMPARE(plot.Readout(), QStringLiteral("3 kHz, 6 dB/okt.: dolný priepust -3.01 dB, horný priepust -3.01 dB, "
                                                "súčet 0.00 dB"));
        QCOMPARE(window.PlotArea().ReadoutLabel()->text(), plot.Readout());

        const auto [from, to] = plot.Range();
        QWheelEvent wheel(*at, plot.mapToGlobal(*at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot, &wheel);
        const auto [zoomedFrom, zoomedTo] = plot.Range();
        QVERIFY(zoomedFrom > from && zoomedTo < to);
        // The frequency under the mouse stays where it was.
        QVERIFY(std::abs(double(plot.PointAt(0, crossover::plot::PanelKind::Level, 3000)->x() - at->x())) < 1);

        QTest::mousePress(&plot, Qt::LeftButton, {}, at->toPoint());
        QTest::mouseMove(&plot, at->toPoint() + QPoint(40, 0));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, at->toPoint() + QPoint(40, 0));
        QVERIFY(plot.Range().first < zoomedFrom);

        QTest::mouseDClick(&plot, Qt::LeftButton, {}, at->toPoint());
        QCOMPARE(plot.Range(), (std::pair{from, to}));

        window.PlotArea().Phase()->click();
        QVERIFY(plot.View().Shows(crossover::plot::PanelKind::Phase));
        QVERIFY(plot.PointAt(0, crossover::plot::PanelKind::Phase, 3000).has_value());
    }

    void ExportsAreTheCalculatorsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variant");
        for (const QString& variant : {QString(), QStringLiteral("alignment"), QStringLiteral("real parts")})
            for (const QString& name : {QStringLiteral("response.svg"), QStringLiteral("response.csv"),
                                       QStringLiteral("response.json")})
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + variant)) << name << variant;
    }

    void ExportsAreTheCalculatorsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, variant);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        const auto [settings, options] = ThreeWayVariant(variant);
        window.Apply(settings);
        const QString exported = folder.filePath(QStringLiteral("window-") + name);
        QVERIFY(window.ExportResponse(exported));

        const QString expected = folder.filePath(name);
        QProcess calc;
        calc.start(QStringLiteral(CROSSOVER_CALC), options + QStringList{"--response", expected});
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        QFile a(exported), b(expected);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray ours = a.readAll();
        QVERIFY(ours.size() > 1000);
        QVERIFY(ours == b.readAll());
    }

    // A measured design's files are named alike by both programs, as the
    // calculator names them from the working folder.
    void AMeasuredDesignsExportIsTheCalculatorsFile()
    {
        QTemporaryDir folder;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("designs")));
        WriteImpedance(folder.filePath(QStringLiteral("designs/woofer.zma")), 7);
        auto settings = ThreeWayDesign();
        settings.drivers[0]->zma = "woofer.zma";
        crossover::design::SaveDesign(folder.filePath(QStringLiteral("designs/d.json")).toStdString(), settings, '.');

        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(folder.filePath(QStringLiteral("designs/d.json"))));
        QVERIFY(window.Result().Analysed());
        QVERIFY(window.ExportResponse(folder.filePath(QStringLiteral("window.json"))));
        QProcess calc;
        calc.start(QStringLiteral(CROSSOVER_CALC), {"--decimal-separator", ".", "--design", "designs/d.json",
                                                    "--response", "calc.json"});
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        QDir::setCurrent(previous);
        QFile a(folder.filePath(QStringLiteral("window.json"))), b(folder.filePath(QStringLiteral("calc.json")));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray ours = a.readAll();
        QVERIFY(ours.contains("\"designs/woofer.zma\""));
        QVERIFY(ours == b.readAll());
    }


    void NetlistsAreTheCalculatorsNetlists_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("built");
        QTest::newRow("18dB exact") << QString() << QStringLiteral("18dB") << false;
        QTest::newRow("alignment as built") << QStringLiteral("alignment") << QStringLiteral("LR4/BW3") << true;
        QTest::newRow("real parts as built") << QStringLiteral("real parts") << QStringLiteral("12dB") << true;
    }

    void NetlistsAreTheCalculatorsNetlists()
    {
        QFETCH(QString, variant);
        QFETCH(QString, page);
        QFETCH(bool, built);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        const auto [settings, options] = ThreeWayVariant(variant);
        window.Apply(settings);
        const QString exported = folder.filePath(QStringLiteral("window.cir"));
        QVERIFY(window.ExportNetlist(exported, page, built));

        const QString expected = folder.filePath(QStringLiteral("calc.cir"));
        QProcess calc;
        calc.start(QStringLiteral(CROSSOVER_CALC), options + QStringList{"--netlist", expected, "--page", page}
                                                       + (built ? QStringList{"--built"} : QStringList{}));
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        QFile a(exported), b(expected);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray ours = a.readAll();
        QVERIFY(ours.contains(".print ac vdb(woofer)"));
        QVERIFY(ours == b.readAll());
    }

    void TheNetlistsPageIsChosenInTheExportAndAMissingPageIsRefused()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        QAction* action = nullptr;
        for (QAction* candidate : window.findChildren<QAction*>())
            if (candidate->text() == QStringLiteral("SPICE &netlist…"))
                action = candidate;
        QVERIFY(action != nullptr);
        dialogs.choice = QStringLiteral("12dB, štandardné hodnoty E12");
        dialogs.savePath = folder.filePath(QStringLiteral("chosen.cir"));
        action->trigger();
        QCOMPARE(dialogs.choices,
                 (QStringList{"6dB, vypočítané hodnoty", "6dB, štandardné hodnoty E12", "12dB, vypočítané hodnoty",
                              "12dB, štandardné hodnoty E12", "18dB, vypočítané hodnoty", "18dB, štandardné hodnoty E12"}));
        QCOMPARE(dialogs.suggested, QStringLiteral("navrh-12dB.cir"));
        QFile chosen(dialogs.savePath);
        QVERIFY(chosen.open(QIODevice::ReadOnly));
        QVERIFY(chosen.readLine() == "crossover-calc 12dB as built from E12\n");
        QCOMPARE(window.StatusText(), QStringLiteral("Exportované do %1").arg(dialogs.savePath));

        QVERIFY(!window.ExportNetlist(folder.filePath(QStringLiteral("none.cir")), QStringLiteral("LR4"), false));
        QCOMPARE(dialogs.errors, QStringList{QStringLiteral("Export sa nepodaril: návrh nemá stranu LR4")});
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("none.cir"))));
    }

    // With every page in sight the page is asked for; with one, it is that one.
    void TheBuildSheetsPageIsChosenInTheExportAndItPrintsAsPdf()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        crossover::design::DesignSettings design = ThreeWayDesign();
        design.plot.page = std::string("12dB");
        window.Apply(design);
        QAction* action = nullptr;
        for (QAction* candidate : window.findChildren<QAction*>())
            if (candidate->text() == QStringLiteral("Stavebný &list…"))
                action = candidate;
        QVERIFY(action != nullptr);
        dialogs.savePath = folder.filePath(QStringLiteral("shown.svg"));
        action->trigger();
        QVERIFY(dialogs.choices.isEmpty());
        QCOMPARE(dialogs.suggested, QStringLiteral("navrh-12dB.pdf"));
        QVERIFY(QFileInfo::exists(dialogs.savePath));

        design.plot.page.reset();
        window.Apply(design);
        dialogs.choice = QStringLiteral("18dB");
        dialogs.savePath = folder.filePath(QStringLiteral("chosen.pdf"));
        action->trigger();
        QCOMPARE(dialogs.choices, (QStringList{"6dB", "12dB", "18dB"}));
        QCOMPARE(dialogs.suggested, QStringLiteral("navrh-18dB.pdf"));
        QFile chosen(dialogs.savePath);
        QVERIFY(chosen.open(QIODevice::ReadOnly));
        const QByteArray pdf = chosen.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // The schematic's page and the bill of materials' page.
        QCOMPARE(pdf.count("/Type /Page\n"), 2);
        QCOMPARE(window.StatusText(), QStringLiteral("Exportované do %1").arg(dialogs.savePath));

        QVERIFY(!window.ExportBuildSheet(folder.filePath(QStringLiteral("sheet.txt")), QStringLiteral("6dB")));
        QVERIFY(!window.ExportBuildSheet(folder.filePath(QStringLiteral("none.pdf")), QStringLiteral("LR4")));
        QCOMPARE(dialogs.errors,
                 (QStringList{QStringLiteral("Export sa nepodaril: súbor musí končiť na .pdf, .svg alebo .csv: %1")
                                  .arg(folder.filePath(QStringLiteral("sheet.txt"))),
                              QStringLiteral("Export sa nepodaril: návrh nemá stranu LR4")}));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("none.pdf"))));
    }

    void BuildSheetsAreTheCalculatorsBuildSheets()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        const auto [settings, options] = ThreeWayVariant(QStringLiteral("real parts"));
        window.Apply(settings);
        const QString design = folder.filePath(QStringLiteral("design.json"));
        crossover::design::SaveDesign(design.toStdString(), settings, '.');
        for (const QString& name : {QStringLiteral("12dB.svg"), QStringLiteral("12dB.csv")}) {
            const QString exported = folder.filePath(QStringLiteral("window-") + name);
            QVERIFY(window.ExportBuildSheet(exported, QStringLiteral("12dB")));
            const QString expected = folder.filePath(name);
            QProcess calc;
            calc.start(QStringLiteral(CROSSOVER_CALC), QStringList{"--design", design, "--decimal-separator", ".",
                                                                   "--build-sheet", expected, "--page", "12dB"});
            QVERIFY(calc.waitForFinished());
            QCOMPARE(calc.exitCode(), 0);
            QFile a(exported), b(expected);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            const QByteArray ours = a.readAll();
            QVERIFY(ours.contains(name.endsWith(QStringLiteral(".svg")) ? QByteArray("Skúška") : QByteArray("12dB-LP-L1")));
            QVERIFY(ours == b.readAll());
        }
    }

    void ChoosingAnAlignmentAddsItsPageToThePartsAndThePlot()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        const std::size_t slopePages = window.Result().report.exact.pages.size();
        Choose(*window.Inputs().Lowpass(), QStringLiteral("LR4"));

        // One side stands for both, as --lowpass alone does.
        QVERIFY(window.Settings().alignment == (crossover::design::AlignmentSettings{"LR4", "LR4"}));
        QCOMPARE(window.Inputs().Highpass()->currentData().toString(), QStringLiteral("LR4"));
        const QStringList expected = CliParts(kThreeWayOptions + QStringList{"--alignment", "LR4"});
        QCOMPARE(expected.size(), 26 + 16 + 5);  // and the LR4 page: four parts a side, eight in the band-pass
        QCOMPARE(WindowParts(window), expected);
        QVERIFY(window.Parts().Rows()[26].group.starts_with("LR4 – "));
        const auto& pages = window.Result().report.exact.pages;
        QCOMPARE(pages.size(), slopePages + 1);
        QCOMPARE(PageId(pages.back()), std::string("LR4"));
        QVERIFY(window.Modified());

        // Both sides empty is no alignment at all.
        Choose(*window.Inputs().Lowpass(), QString());
        Choose(*window.Inputs().Highpass(), QString());
        QVERIFY(!window.Settings().alignment.has_value());
        QCOMPARE(window.Result().report.exact.pages.size(), slopePages);
    }

    void ADesignWithAnAlignmentOpensWithItsSides()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("aligned.json"));
        crossover::design::SaveDesign(path.toStdString(), ThreeWayVariant(QStringLiteral("alignment")).first, '.');
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(path));
        QCOMPARE(window.Inputs().Lowpass()->currentData().toString(), QStringLiteral("LR4"));
        QCOMPARE(window.Inputs().Highpass()->currentData().toString(), QStringLiteral("BW3"));
        QVERIFY(!window.Modified());
        QCOMPARE(PageId(window.Result().report.exact.pages.back()), std::string("LR4/BW3"));
        QCOMPARE(window.StatusText().left(11), QStringLiteral("Vypočítané."));
    }

    // Every fault of the settings in the window's own words: the first goes to
    // the status line, and one of an entry stands beside it too.
    void EachFaultIsSaidInSlovak()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        for (const FaultCase& c : FaultCases()) {
            if (!c.slovak)
                continue;
            auto settings = FaultFreeDesign();
            c.edit(settings);
            window.Apply(settings);
            QVERIFY2(!window.Result().Analysed(), c.name);
            QCOMPARE(window.StatusText(), QString::fromUtf8(c.slovak));
            const auto* entry = std::get_if<crossover::engine::Entry>(&c.where);
            const auto* driver = std::get_if<crossover::engine::DriverSetting>(&c.where);
            const std::optional<FieldRef> beside =
                entry && *entry == crossover::engine::Entry::Wire    ? std::optional(FieldRef{Field::Wire})
                : entry && *entry == crossover::engine::Entry::Seed  ? std::optional(FieldRef{Field::Seed})
                : entry && *entry == crossover::engine::Entry::From  ? std::optional(FieldRef{Field::From})
                : driver && driver->parameter == crossover::engine::Parameter::Le ? std::optional(FieldRef{Field::Le, Driver::Woofer})
                : driver && driver->parameter == crossover::engine::Parameter::Offset ? std::optional(FieldRef{Field::Offset, Driver::Woofer})
                                                                                      : std::nullopt;
            if (beside)
                QVERIFY2(window.Inputs().MessageBeside(*beside).contains(QString::fromUtf8(c.slovak)), c.name);
        }
        window.Apply(FaultFreeDesign());
        QVERIFY(window.Result().Analysed());
        QVERIFY(window.Result().problems.empty());
    }

    // What only crossover-calc's reading of the design finds is said in the status line.
    void TheCalculatorsObjectionsAreShown()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->wire = "x";
        window.Apply(settings);
        QVERIFY(!window.Result().Analysed());
        const QString wire = QStringLiteral("Priemer drôtu musí byť kladné reálne číslo!");
        QCOMPARE(window.StatusText(), wire);
        QCOMPARE(window.Inputs().Entry(FieldRef{Field::Wire})->text(), QStringLiteral("x"));
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Wire}), wire);
        Type(*window.Inputs().Entry(FieldRef{Field::ToleranceL}), QStringLiteral("100"));
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Wire}), wire);
        Type(*window.Inputs().Entry(FieldRef{Field::Wire}), QStringLiteral("0.8"));
        QCOMPARE(window.StatusText(), QStringLiteral("Tolerancia cievok je číslo od 0 do menej ako 100 %!"));
        QVERIFY(!window.Result().Analysed());
        // The tolerances draw their band around the exact curves.
        Type(*window.Inputs().Entry(FieldRef{Field::ToleranceL}), QStringLiteral("5"));
        QVERIFY(window.Result().Analysed());
        QTRY_VERIFY(window.Result().report.bands.has_value());
        QVERIFY(window.Settings().realParts->wire == std::string("0.8"));
        QVERIFY(window.Settings().realParts->toleranceL == std::string("5"));

        // A measured file named from the design file's folder, which is not there.
        settings = ThreeWayDesign();
        settings.drivers[2] = crossover::design::DriverSettings{};
        settings.drivers[2]->zma = "tweeter.zma";
        const QString path = folder.filePath(QStringLiteral("measured.json"));
        crossover::design::SaveDesign(path.toStdString(), settings, '.');
        QVERIFY(window.OpenFile(path));
        QVERIFY(!window.Result().Analysed());
        QVERIFY(window.StatusText().contains(folder.filePath(QStringLiteral("tweeter.zma"))));
    }

    // A band of 1000 networks would hold up every keystroke: it is drawn apart, the newest edit's only.
    void TheBandIsDrawnApartFromTheTyping()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->toleranceL = "5";
        window.Apply(settings);
        QVERIFY(window.Result().Analysed());
        QVERIFY(window.BandPending());
        QVERIFY(window.StatusText().endsWith(QStringLiteral("Pásmo tolerancií sa počíta…")));

        Type(*window.Inputs().Entry(FieldRef{Field::ToleranceL}), QStringLiteral("20"));
        QTRY_VERIFY(!window.BandPending());
        QVERIFY(!window.StatusText().contains(QStringLiteral("Pásmo")));
        QCOMPARE(double(*window.Result().report.tolerance.tolerances.inductorPercent), 20.0);

        // The band the window drew is the one drawn at once for the same settings.
        crossover::designer::Calculation direct;
        crossover::designer::Calculate(window.Settings(), direct);
        QVERIFY(direct.BandMissing());
        crossover::designer::DrawBand(direct);
        const auto levels = [](const crossover::designer::Calculation& c) {
            const auto& sum = c.report.bands->pages.front().sum;
            return std::pair{sum.low.LevelsDb(), sum.high.LevelsDb()};
        };
        QVERIFY(levels(window.Result()) == levels(direct));
    }

    // A band of the most networks takes many seconds: an edit, or closing the window, stops it.
    void ALongBandIsStoppedByTheNextEditAndByClosing()
    {
        ScriptedDialogs dialogs;
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->toleranceL = "5";
        settings.realParts->samples = "100000";
        // Stopped once it runs, not before: a band stopped before its start would prove nothing.
        {
            DesignWindow window(dialogs);
            QSignalSpy started(&window, &DesignWindow::BandStarted);
            window.Apply(settings);
            QVERIFY(window.BandPending());
            QTRY_COMPARE(started.count(), 1);
            Paste(*window.Inputs().Entry(FieldRef{Field::Samples}), QStringLiteral("20"));
            QTRY_VERIFY_WITH_TIMEOUT(!window.BandPending(), 3000);
            QCOMPARE(window.Result().report.tolerance.samples, std::size_t(20));
            started.clear();
            window.Apply(settings);
            QTRY_COMPARE(started.count(), 1);
        }
        QElapsedTimer closing;
        closing.start();
        {
            DesignWindow window(dialogs);
            QSignalSpy started(&window, &DesignWindow::BandStarted);
            window.Apply(settings);
            QTRY_COMPARE(started.count(), 1);
        }
        QVERIFY2(closing.elapsed() < 3000, qPrintable(QString::number(closing.elapsed())));
    }

    void EachRealPartsEntrySaysWhatIsWrongBesideIt_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString tolerance = QStringLiteral("je číslo od 0 do menej ako 100 %!");
        const QString samples = QStringLiteral("Počet vzoriek je celé číslo od 1 do 100000!");
        const struct {
            const char* name;
            Field field;
            const char* text;
            QString message;
        } rows[] = {
            {"no wire", Field::Wire, "0", QStringLiteral("Priemer drôtu musí byť kladné reálne číslo!")},
            {"inductors", Field::ToleranceL, "-1", QStringLiteral("Tolerancia cievok ") + tolerance},
            {"capacitors", Field::ToleranceC, "x", QStringLiteral("Tolerancia kondenzátorov ") + tolerance},
            {"resistors", Field::ToleranceR, "100", QStringLiteral("Tolerancia odporov ") + tolerance},
            {"power", Field::Power, "0", QStringLiteral("Výkon musí byť kladné reálne číslo!")},
            {"voltage", Field::Voltage, "-3", QStringLiteral("Napätie musí byť kladné reálne číslo!")},
            {"no samples", Field::Samples, "0", samples},
            {"too many samples", Field::Samples, "100001", samples},
            {"half a sample", Field::Samples, "1.5", samples},
            {"seed", Field::Seed, "-1", QStringLiteral("Semienko je celé číslo od 0 do 18446744073709551615!")},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << int(row.field) << QString::fromLatin1(row.text) << row.message;
    }

    void EachRealPartsEntrySaysWhatIsWrongBesideIt()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->toleranceC = "5";  // a band to draw, whichever entry is typed into
        settings.realParts->samples = "20";
        window.Apply(settings);
        const FieldRef entry{Field(field)};
        const QString before = window.Inputs().Entry(entry)->text();
        Paste(*window.Inputs().Entry(entry), text);
        QCOMPARE(window.Inputs().Entry(entry)->text(), text);
        QCOMPARE(window.Inputs().MessageBeside(entry), message);
        QCOMPARE(window.StatusText(), message);
        QVERIFY(!window.Result().Analysed());
        Type(*window.Inputs().Entry(entry), before);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QVERIFY(window.Inputs().MessageBeside(entry).isEmpty());
    }

    void ThePowerOrTheVoltageDrivesThePartsNotBoth()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        Type(*window.Inputs().Entry(FieldRef{Field::Power}), QStringLiteral("50"));
        QVERIFY(window.Result().parts && window.Result().parts->stress);
        QVERIFY(window.Settings().realParts->power == std::string("50"));
        Type(*window.Inputs().Entry(FieldRef{Field::Voltage}), QStringLiteral("20"));
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Voltage}),
                 QStringLiteral("Zadajte výkon alebo napätie, nie oboje!"));
        QVERIFY(!window.Result().Analysed());
        Type(*window.Inputs().Entry(FieldRef{Field::Power}), QString());
        QVERIFY(window.Result().parts && window.Result().parts->stress);
        QCOMPARE(double(window.Result().parts->stress->volts), 20.0);
    }

    // The windings and the stress of each part, as crossover-calc's listing gives them.
    void ThePartsListShowsWindingsAndStressAsTheCalculatorListsThem()
    {
        QTemporaryDir folder;
        const auto [settings, options] = ThreeWayVariant(QStringLiteral("real parts"));
        const QString path = folder.filePath(QStringLiteral("parts.json"));
        crossover::design::SaveDesign(path.toStdString(), settings, '.');
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(path));
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));

        QProcess calc;
        calc.start(QStringLiteral(CROSSOVER_CALC), options);
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        const QString listing = QString::fromUtf8(calc.readAllStandardOutput());

        int coils = 0, stressed = 0, drivers = 0;
        for (const auto& row : window.Parts().Rows()) {
            const QString stress = QString::fromStdString(row.stress);
            if (row.group == "Príkon reproduktorov") {
                // "… W pri … Hz, 12 dB/okt.": the most of every page's.
                QVERIFY2(listing.contains(QStringLiteral("reproduktor: ") + stress.section(QStringLiteral(", "), 0, 0)),
                         qPrintable(stress));
                ++drivers;
                continue;
            }
            QVERIFY2(!stress.isEmpty(), row.label.c_str());
            QVERIFY2(listing.contains(QStringLiteral(": ") + stress + QLatin1Char('\n')), qPrintable(stress));
            ++stressed;
            if (row.cellId.empty())
                continue;
            ++coils;
            const QString winding = QString::fromStdString(row.winding);
            QVERIFY2(listing.contains(winding.section(QStringLiteral(", "), 0, 2)), qPrintable(winding));
            if (row.cellId == "12dB-LP-L1") {
                QCOMPARE(row.dcr, std::string("0.31"));
                QVERIFY(!row.dcrEstimated);
            } else {
                QVERIFY(row.dcrEstimated);
                QVERIFY2(listing.contains(QStringLiteral("použitý odpor ") + QString::fromStdString(row.dcr) + " Ohm\n"),
                         row.dcr.c_str());
            }
        }
        QVERIFY(coils >= 6);
        QVERIFY(stressed > coils);
        QCOMPARE(drivers, 3);
        const QString copied = QString::fromStdString(crossover::designer::PartsText(window.Parts().Rows(), settings.series));
        QVERIFY(copied.startsWith(QStringLiteral("Skupina\tSúčiastka\tHodnota\tJednotka\tE12\tOdchýlka (%)\t"
                                                 "Odpor cievky (Ω)\tZávity\tDrôt (mm)\tDĺžka drôtu (m)\t"
                                                 "Namáhanie\tJednotka namáhania\tPri frekvencii (Hz)\n")));
    }

    // The alignment page's parts are real parts like the slope pages': each
    // has its stress and each coil its winding and its own resistance.
    void TheAlignmentsPartsHaveTheirStressAndCoils()
    {
        auto settings = ThreeWayVariant(QStringLiteral("real parts")).first;
        settings.alignment = crossover::design::AlignmentSettings{"LR4", "LR4"};
        settings.realParts->dcr["LR4-BP-L1"] = "0.5";
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        int coils = 0;
        for (const auto& row : window.Parts().Rows()) {
            if (!row.group.starts_with("LR4 – "))
                continue;
            QVERIFY2(!row.stress.empty(), row.label.c_str());
            if (row.unit != "mH")
                continue;
            ++coils;
            QVERIFY2(row.cellId.starts_with("LR4-") && row.cellId.ends_with("-" + row.label), row.cellId.c_str());
            QVERIFY2(!row.winding.empty(), row.cellId.c_str());
            QCOMPARE(row.dcrEstimated, row.cellId != "LR4-BP-L1");
            if (row.cellId == "LR4-BP-L1")
                QCOMPARE(row.dcr, std::string("0.5"));
        }
        QCOMPARE(coils, 2 + 4 + 2);
        int measured = 0;
        for (const auto& coil : window.Result().parts->coils)
            if (coil.id == "LR4-BP-L1") {
                QCOMPARE(double(coil.ohms), 0.5);
                ++measured;
            }
        QCOMPARE(measured, 1);
    }

    // A coil's measured resistance is typed into its row of the parts list.
    void ACoilsResistanceIsTypedIntoThePartsList()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Apply(ThreeWayDesign());
        QTableWidget& table = *window.Parts().Table();
        const auto& rows = window.Parts().Rows();
        int r = 0;
        while (rows[std::size_t(r)].cellId != "12dB-LP-L1")
            ++r;
        const auto typeInto = [&](const QString& text) {
            QTableWidgetItem* item = table.item(r, crossover::designer::PartsView::Resistance);
            QVERIFY(item->flags() & Qt::ItemIsEditable);
            table.editItem(item);
            auto* editor = table.viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            Type(*editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            // The delegate commits, then the list reports, each in a posted event.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        const auto cellOhms = [&] {
            for (const auto& coil : window.Result().parts->coils)
                if (coil.cell == crossover::ResultCell::LP12_L1)
                    return double(coil.ohms);
            return -1.0;
        };

        typeInto(QStringLiteral("0.5"));
        QVERIFY(window.Settings().realParts && window.Settings().realParts->dcr.at("12dB-LP-L1") == "0.5");
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QCOMPARE(cellOhms(), 0.5);
        QVERIFY(window.Modified());

        typeInto(QStringLiteral("x"));
        QCOMPARE(window.StatusText(),
                 QStringLiteral("Odpor cievky L1 (12 dB/okt. – Dolný priepust) musí byť kladné reálne číslo!"));
        QVERIFY(rows[std::size_t(r)].dcrWrong);
        QCOMPARE(table.item(r, crossover::designer::PartsView::Resistance)->text(), QStringLiteral("x"));

        // Each resistance typed is a step of undo; emptied, the coil is ideal again.
        window.UndoStack().undo();
        QCOMPARE(cellOhms(), 0.5);
        typeInto(QString());
        QVERIFY(!window.Settings().realParts.has_value());
        QVERIFY(!window.Result().parts.has_value());
    }

    // A part's own value is typed into its row's value; the computed one stands
    // beside it, each value is a step of undo, and emptied the computed one is back.
    void APartsValueIsTypedIntoThePartsList()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Apply(ThreeWayDesign());
        QTableWidget& table = *window.Parts().Table();
        const auto rowOf = [&](const std::string& id) {
            const auto& rows = window.Parts().Rows();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].partId == id)
                    return int(r);
            return -1;
        };
        const auto typeInto = [&](const std::string& id, const QString& text) {
            QTableWidgetItem* item = table.item(rowOf(id), crossover::designer::PartsView::Value);
            QVERIFY(item->flags() & Qt::ItemIsEditable);
            table.editItem(item);
            auto* editor = table.viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            editor->selectAll();
            Type(*editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            // The delegate commits, then the list reports, each in a posted event.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        const auto cell = [&] {
            return double(*window.Result().design->cells[std::size_t(crossover::ResultCell::LP12_L1)]);
        };
        const auto computed = window.Parts().Rows()[std::size_t(rowOf("12dB-LP-L1"))].value;
        QVERIFY(table.isColumnHidden(crossover::designer::PartsView::Computed));

        typeInto("12dB-LP-L1", QStringLiteral("0.82"));
        QCOMPARE(window.Settings().parts, (std::map<std::string, std::string>{{"12dB-LP-L1", "0.82"}}));
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QCOMPARE(cell(), 0.82);
        const int r = rowOf("12dB-LP-L1");
        QVERIFY(window.Parts().Rows()[std::size_t(r)].chosen);
        QVERIFY(!table.isColumnHidden(crossover::designer::PartsView::Computed));
        QCOMPARE(table.item(r, crossover::designer::PartsView::Computed)->text(), QString::fromStdString(computed));
        QVERIFY(table.item(r, crossover::designer::PartsView::Value)->font().bold());
        // Copied, the computed value has a column of its own beside the chosen one.
        const std::string copied = crossover::designer::PartsText(window.Parts().Rows(), window.Result().series);
        QVERIFY(copied.starts_with("Skupina\tSúčiastka\tHodnota\tJednotka\tVypočítaná hodnota\tE12\t"));
        QVERIFY(copied.find("\tL1\t0.82\tmH\t" + computed + "\t\t\n") != std::string::npos);
        QVERIFY(window.Modified());

        // A compensation part is typed the same way, and the response takes it.
        typeInto("woofer-Rz", QStringLiteral("5.6"));
        QCOMPARE(window.Settings().parts.at("woofer-Rz"), std::string("5.6"));
        const auto& woofer = *window.Result().design->models[crossover::analysis::Driver::Woofer];
        QCOMPARE(double(woofer.compensation[0].parts[0].value), 5.6);

        typeInto("12dB-LP-L1", QStringLiteral("x"));
        QCOMPARE(window.StatusText(),
                 QStringLiteral("Hodnota súčiastky L1 (12 dB/okt. – Dolný priepust) musí byť kladné reálne číslo!"));
        QVERIFY(window.Parts().Rows()[std::size_t(rowOf("12dB-LP-L1"))].valueWrong);
        QCOMPARE(table.item(rowOf("12dB-LP-L1"), crossover::designer::PartsView::Value)->text(), QStringLiteral("x"));
        QVERIFY(table.item(rowOf("12dB-LP-L1"), crossover::designer::PartsView::Value)
                    ->toolTip()
                    .startsWith(QStringLiteral("hodnota musí byť kladné reálne číslo")));

        window.UndoStack().undo();
        QCOMPARE(cell(), 0.82);
        typeInto("12dB-LP-L1", QString());
        QCOMPARE(window.Settings().parts, (std::map<std::string, std::string>{{"woofer-Rz", "5.6"}}));
        QCOMPARE(window.Parts().Rows()[std::size_t(rowOf("12dB-LP-L1"))].value, computed);
        QVERIFY(!window.Parts().Rows()[std::size_t(rowOf("12dB-LP-L1"))].chosen);
        window.UndoStack().undo();
        QCOMPARE(cell(), 0.82);
        window.UndoStack().undo();
        window.UndoStack().undo();
        QVERIFY(window.Settings().parts.empty());
        QVERIFY(table.isColumnHidden(crossover::designer::PartsView::Computed));

        // The pad switched off keeps its part's value for a switch back, unshown.
        auto settings = ThreeWayDesign();
        settings.parts = {{"PAD-R1", "3.3"}};
        settings.attenuation.reset();
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QCOMPARE(rowOf("PAD-R1"), -1);
    }

    // One page at a time, the alignment page first. Each choice of a page or a panel is a
    // step of undo, saved with the design, with no calculation but the group delays'.
    void ThePageAndPanelsAreChosenSavedAndUndone()
    {
        using crossover::plot::PanelKind;
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        QCOMPARE(window.ShownPage(), std::optional<std::string>("6dB"));
        auto settings = window.Settings();
        settings.alignment = crossover::design::AlignmentSettings{"LR4", "LR4"};
        window.Apply(settings);
        QCOMPARE(window.ShownPage(), std::optional<std::string>("LR4"));
        auto& plot = window.PlotArea().Plot();
        QComboBox& pages = *window.PlotArea().PageChoice();
        QCOMPARE(pages.count(), int(window.Result().report.exact.pages.size()) + 1);
        QCOMPARE(pages.currentData().toString(), QStringLiteral("LR4"));

        const int calculations = window.Calculations();
        Q_EMIT pages.activated(pages.findData(QStringLiteral("18dB")));
        QCOMPARE(window.ShownPage(), std::optional<std::string>("18dB"));
        QCOMPARE(window.Calculations(), calculations);
        QVERIFY(window.Modified());
        QCOMPARE(window.Settings().plot.page, std::optional<std::string>("18dB"));

        window.PlotArea().PanelSwitches()[int(PanelKind::GroupDelay)]->click();
        QVERIFY(window.Calculations() > calculations);
        QVERIFY(plot.View().Shows(PanelKind::GroupDelay));
        QVERIFY(plot.PointAt(2, PanelKind::GroupDelay, 1000).has_value());
        QVERIFY(!plot.PointAt(0, PanelKind::Level, 1000).has_value());
        window.PlotArea().PanelSwitches()[int(PanelKind::Load)]->click();
        QVERIFY(!plot.PointAt(2, PanelKind::Load, 1000).has_value());
        Q_EMIT pages.activated(pages.count() - 1);
        QCOMPARE(window.ShownPage(), std::nullopt);
        QVERIFY(plot.PointAt(0, PanelKind::Level, 1000).has_value());

        const auto undone = [&](std::optional<std::string> page, bool delay, bool load) {
            QCOMPARE(window.ShownPage(), page);
            QCOMPARE(plot.View().Shows(PanelKind::GroupDelay), delay);
            QCOMPARE(window.PlotArea().PanelSwitches()[int(PanelKind::GroupDelay)]->isChecked(), delay);
            QCOMPARE(plot.View().Shows(PanelKind::Load), load);
            QCOMPARE(window.PlotArea().PanelSwitches()[int(PanelKind::Load)]->isChecked(), load);
            QCOMPARE(pages.currentIndex(), page ? pages.findData(QString::fromStdString(*page)) : pages.count() - 1);
        };
        window.UndoStack().undo();
        undone("18dB", true, false);
        window.UndoStack().undo();
        undone("18dB", true, true);
        window.UndoStack().undo();
        undone("18dB", false, true);
        window.UndoStack().undo();
        undone("LR4", false, true);
        for (int i = 0; i < 4; ++i)
            window.UndoStack().redo();
        undone(std::nullopt, true, false);

        dialogs.savePath = folder.filePath(QStringLiteral("plot.json"));
        QVERIFY(window.SaveAs());
        DesignWindow reopened(dialogs);
        QVERIFY(reopened.OpenFile(dialogs.savePath));
        QCOMPARE(reopened.ShownPage(), std::nullopt);
        QVERIFY(reopened.PlotArea().Plot().View().Shows(PanelKind::GroupDelay));
        QVERIFY(!reopened.PlotArea().Plot().View().Shows(PanelKind::Load));
        QVERIFY(!reopened.Modified());
    }

    // The step panel has the step of every page analysed, and reads it in its time: the 6 dB
    // page's electrical sum settles at the woofer's gain at 0 Hz, 1 V, and is the sum of the
    // sections' steps drawn with it, all in phase there.
    void TheStepPanelShowsAndReadsTheStepsOfTheSectionsAndTheSum()
    {
        using crossover::plot::PanelKind;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Apply(ThreeWayDesign());
        QVERIFY(!window.Result().step);
        window.PlotArea().PanelSwitches()[int(PanelKind::Step)]->click();
        QVERIFY(window.Result().step.has_value());
        QCOMPARE(window.Result().step->pages.size(), window.Result().report.exact.pages.size());
        auto& plot = window.PlotArea().Plot();
        const auto [from, to] = plot.Range();
        const std::optional<QPointF> middle = plot.PointAt(0, PanelKind::Step, std::sqrt(from * to));
        QVERIFY(middle.has_value());
        Hover(plot, *middle);
        const QRegularExpressionMatch read = QRegularExpression(
            QStringLiteral("^([0-9.]+) ms, 6 dB/okt.: skok dolný priepust (-?[0-9.]+) V, pásmový priepust (-?[0-9.]+) V, "
                           "horný priepust (-?[0-9.]+) V, súčet ([0-9.]+) V$")).match(plot.Readout());
        QVERIFY2(read.hasMatch(), qPrintable(plot.Readout()));
        const double sections = read.captured(2).toDouble() + read.captured(3).toDouble() + read.captured(4).toDouble();
        QVERIFY2(read.captured(1).toDouble() > 0 && std::abs(read.captured(5).toDouble() - 1) < 0.05
                     && std::abs(sections - read.captured(5).toDouble()) < 0.02,
                 qPrintable(plot.Readout()));
        // A section hidden is neither drawn nor read.
        for (QCheckBox* box : window.PlotArea().findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Hlbokotónový"))
                box->click();
        QVERIFY(!plot.View().visible.sections[0]);
        Hover(plot, *middle);
        QVERIFY2(!plot.Readout().contains(QStringLiteral("dolný")), qPrintable(plot.Readout()));
        window.UndoStack().undo();
        QVERIFY(!plot.View().Shows(PanelKind::Step));
    }

    // A long readout wraps in a line of its own height: hovering never widens the window on a small screen.
    void HoveringNeverWidensTheWindow()
    {
        using crossover::plot::PanelKind;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.resize(1366, 740);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int width = window.width();
        QCOMPARE(width, 1366);
        QLabel& readout = *window.PlotArea().ReadoutLabel();
        const int height = readout.height();
        auto& plot = window.PlotArea().Plot();
        for (const PanelKind kind : {PanelKind::Level, PanelKind::Load})
            for (const long double hz : {100.0L, 4000.0L}) {
                Hover(plot, *plot.PointAt(0, kind, hz));
                QVERIFY2(plot.Readout().size() > 100, qPrintable(plot.Readout()));
                QCOMPARE(readout.text(), plot.Readout());
                QCoreApplication::processEvents();
                QCOMPARE(window.width(), width);
                QCOMPARE(readout.height(), height);
            }
    }

    // The readout reads the curve drawn: with every driver's pressure measured, dB SPL.
    void TheReadoutGivesTheSoundPressureThePlotShows()
    {
        QTemporaryDir folder;
        auto settings = ThreeWayDesign();
        for (std::size_t d = 0; d < 3; ++d) {
            const QString frd = folder.filePath(QStringLiteral("driver%1.frd").arg(d));
            WriteImpedance(frd, 90);  // read as a pressure: about 90 dB
            settings.drivers[d] = crossover::design::DriverSettings{};
            settings.drivers[d]->frd = frd.toStdString();
        }
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        auto& plot = window.PlotArea().Plot();
        Hover(plot, *plot.PointAt(0, crossover::plot::PanelKind::Level, 1000));
        const QRegularExpressionMatch sum =
            QRegularExpression(QStringLiteral("súčet SPL (\\d+\\.\\d+) dB SPL")).match(plot.Readout());
        QVERIFY2(sum.hasMatch(), qPrintable(plot.Readout()));
        QVERIFY2(std::abs(sum.captured(1).toDouble() - 90) < 3, qPrintable(plot.Readout()));
    }

    // The status line names the lowest load of every page, and warns below the amplifier's limit.
    void TheStatusLineGivesTheLowestLoadOfEveryPage()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        bool warned = false;
        for (const char* upper : {"4000", "700"}) {
            auto settings = ThreeWayDesign();
            settings.upper = upper;
            window.Apply(settings);
            const auto& pages = window.Result().report.exact.pages;
            const auto lowest = std::min_element(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
                return a.minimumLoadOhms < b.minimumLoadOhms;
            });
            QVERIFY(window.StatusText().contains(
                QStringLiteral("(%1): %2 Ω").arg(QString::fromStdString(crossover::report::PageCaptionOf(*lowest)),
                                                 QString::number(double(lowest->minimumLoadOhms), 'f', 2))));
            const auto limit = window.Result().report.loadLimitOhms;
            const bool below = limit && lowest->minimumLoadOhms < *limit;
            QCOMPARE(window.StatusText().contains(QStringLiteral("Pozor")), below);
            warned = warned || below;
        }
        QVERIFY(warned);
    }

    void NotesAreTypedSavedAndUndoneWithoutARecalculation()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        const int calculations = window.Calculations();
        QTest::keyClicks(&window.Notes(), QStringLiteral("Skrinka 40 l, basreflex."));
        QCOMPARE(window.Settings().notes, std::string("Skrinka 40 l, basreflex."));
        QCOMPARE(window.Calculations(), calculations);
        QVERIFY(window.Modified());
        // Typing is one step of undo.
        window.UndoStack().undo();
        QVERIFY(window.Notes().toPlainText().isEmpty());
        window.UndoStack().redo();

        dialogs.savePath = folder.filePath(QStringLiteral("notes.json"));
        QVERIFY(window.SaveAs());
        DesignWindow reopened(dialogs);
        QVERIFY(reopened.OpenFile(dialogs.savePath));
        QCOMPARE(reopened.Notes().toPlainText(), QStringLiteral("Skrinka 40 l, basreflex."));
        QVERIFY(!reopened.Modified());
    }

    // The entries are read anew with the separator of a changed locale, as the calculator's window reads them.
    void ALocaleChangeReadsTheEntriesAgain()
    {
        const char locale = crossover::UserLocaleDecimalSeparator();
        const char other = locale == ',' ? '.' : ',';
        crossover::SetDecimalSeparator(other);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = window.Settings();
        settings.base = std::string("3000") + other + "5";
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(crossover::DecimalSeparator(), locale);
        QVERIFY(!window.Result().Analysed());
        QVERIFY(!window.Inputs().MessageBeside(FieldRef{Field::Base}).isEmpty());
    }

    void AnOffsetMovesTheMeasuredPressureOnly()
    {
        QTemporaryDir folder;
        const QString frd = folder.filePath(QStringLiteral("tweeter.frd"));
        WriteImpedance(frd, 90);  // read as a pressure: about 90 dB
        auto settings = ThreeWayDesign();
        settings.drivers[2] = crossover::design::DriverSettings{};
        settings.drivers[2]->frd = frd.toStdString();
        settings.drivers[2]->offset = "20";
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        const FieldRef offset{Field::Offset, Driver::Tweeter};
        QLineEdit& entry = *window.Inputs().Entry(offset);
        QCOMPARE(entry.text(), QStringLiteral("20"));
        QVERIFY(window.Inputs().MeasuredShown()->isChecked());
        QCOMPARE(double(window.Result().report.measured[Driver::Tweeter]->offsetMm), 20.0);

        Type(entry, QStringLiteral("x"));
        QCOMPARE(window.Inputs().MessageBeside(offset),
                 QStringLiteral("Vysokotónový reproduktor: posun musí byť číslo v milimetroch!"));
        Type(entry, QStringLiteral("-15"));
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QVERIFY(window.Settings().drivers[2]->offset == std::string("-15"));
        QCOMPARE(double(window.Result().report.measured[Driver::Tweeter]->offsetMm), -15.0);

        Type(*window.Inputs().Entry(FieldRef{Field::Frd, Driver::Tweeter}), QString());
        QCOMPARE(window.Inputs().MessageBeside(offset),
                 QStringLiteral("Vysokotónový reproduktor: posun platí pre meranie tlaku (.frd)!"));
        QVERIFY(!window.Result().Analysed());
    }

    // A measured tweeter chosen with "…", named from the design's folder, as crossover-calc reads it.
    void AMeasuredDriverIsReadAndReadAgainWhenItChanges()
    {
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("measured.json"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("meranie")));
        const QString zma = folder.filePath(QStringLiteral("meranie/tweeter.zma"));
        WriteImpedance(zma, 6);
        crossover::design::SaveDesign(design.toStdString(), ThreeWayDesign(), '.');
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(design));

        dialogs.measurementPath = zma;
        const FieldRef field{Field::Zma, Driver::Tweeter};
        QVERIFY(window.Inputs().Entry(field)->isHidden() || !window.Inputs().Entry(field)->isVisibleTo(&window.Inputs()));
        window.Inputs().MeasuredShown()->click();
        QVERIFY(window.Inputs().Entry(field)->isVisibleTo(&window.Inputs()));
        window.Inputs().findChild<QToolButton*>(QStringLiteral("choose-%1").arg(int(Field::Zma) * 3 + 2))->click();
        QCOMPARE(dialogs.measurementFolder, QFileInfo(design).absolutePath());
        QCOMPARE(window.Inputs().Entry(field)->text(), QStringLiteral("meranie/tweeter.zma"));
        QVERIFY(window.Settings().drivers[2]->zma == std::string("meranie/tweeter.zma"));
        QVERIFY(!window.Inputs().Modelled(Driver::Tweeter)->isChecked());
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QVERIFY(window.Save());
        // Reopened, the files show at once.
        DesignWindow reopened(dialogs);
        QVERIFY(reopened.OpenFile(design));
        QVERIFY(reopened.Inputs().Entry(field)->isVisibleTo(&reopened.Inputs()));
        QCOMPARE(reopened.Inputs().Entry(field)->text(), QStringLiteral("meranie/tweeter.zma"));

        // The same files as crossover-calc makes of the saved design.
        const QString exported = folder.filePath(QStringLiteral("window.csv"));
        const QString expected = folder.filePath(QStringLiteral("calc.csv"));
        QVERIFY(window.ExportResponse(exported));
        QProcess calc;
        calc.start(QStringLiteral(CROSSOVER_CALC),
                   {"--design", design, "--decimal-separator", ".", "--response", expected});
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        QFile a(exported), b(expected);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());

        // Saved in another folder, the file is named from there.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("kopia")));
        dialogs.savePath = folder.filePath(QStringLiteral("kopia/measured.json"));
        QVERIFY(window.SaveAs());
        QCOMPARE(window.Inputs().Entry(field)->text(), QStringLiteral("../meranie/tweeter.zma"));
        QVERIFY(crossover::design::ReadDesign(dialogs.savePath.toStdString(), '.').drivers[2]->zma
                == std::string("../meranie/tweeter.zma"));
        QVERIFY(window.Result().Analysed());
        QVERIFY(!window.Modified());
        // Undone, the step before names the same file from the new folder.
        window.UndoStack().undo();
        QCOMPARE(window.Inputs().Entry(field)->text(), QString());
        window.UndoStack().redo();
        QCOMPARE(window.Inputs().Entry(field)->text(), QStringLiteral("../meranie/tweeter.zma"));
        QVERIFY(window.Result().Analysed());

        // Measured anew: the window reads the file again by itself.
        const long double before = window.Result().report.exact.pages.front().minimumLoadOhms;
        const int calculations = window.Calculations();
        WriteImpedance(zma, 3);
        QTRY_VERIFY(window.Calculations() > calculations);
        QTRY_VERIFY(window.Result().report.exact.pages.front().minimumLoadOhms < before);

        // A file that is gone is said, with its path.
        QVERIFY(QFile::remove(zma));
        Type(*window.Inputs().Entry(FieldRef{Field::Lower}), QStringLiteral("500"));
        QVERIFY(!window.Result().Analysed());
        QVERIFY(window.StatusText().contains(QStringLiteral("tweeter.zma")));
        QCOMPARE(window.Inputs().MessageBeside(field), window.StatusText());
    }

    void ValuesOutsideTheArithmeticAreNotExported()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = window.Settings();
        settings.grid = {"1E-4940", "1E-4930", "1"};
        window.Apply(settings);
        const QString path = folder.filePath(QStringLiteral("r.csv"));
        QVERIFY(!window.ExportResponse(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.front().contains(QStringLiteral("11 of 11 frequencies")));
    }

    void APngExportIsThePlot()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        const QString path = folder.filePath(QStringLiteral("plot.png"));
        QVERIFY(window.ExportResponse(path));
        QImage image(path);
        QVERIFY(image.width() > 500 && image.height() > 300);

        Type(*window.Inputs().Entry(FieldRef{Field::Base}), QStringLiteral("x"));
        QVERIFY(!window.ExportResponse(folder.filePath(QStringLiteral("none.svg"))));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("none.svg"))));
        QCOMPARE(dialogs.errors.size(), 1);
    }

    void AWrongEntryIsAnsweredBesideItWithoutABox()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        Type(*window.Inputs().Entry(FieldRef{Field::Tweeter}), QStringLiteral("abc"));
        const QString notice = QString::fromUtf8(crossover::notices::kImpedance);
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Tweeter}), notice);
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Woofer}), QString());
        QCOMPARE(window.StatusText(), notice);
        QVERIFY(!window.Result().Analysed());
        QVERIFY(dialogs.errors.isEmpty());

        // A driver parameter names its driver in the status line.
        window.Inputs().Modelled(Driver::Tweeter)->click();
        QVERIFY(window.Inputs().MessageBeside(FieldRef{Field::Re, Driver::Tweeter}).contains(QStringLiteral("Re")));

        Type(*window.Inputs().Entry(FieldRef{Field::Tweeter}), QStringLiteral("0"));
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Tweeter}),
                 QString::fromUtf8(crossover::validation::kTweeter));
    }

    void SavingAndOpeningGiveTheSameDesign()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        Type(*window.Inputs().Entry(FieldRef{Field::Upper}), QStringLiteral("3500.5"));
        dialogs.savePath = folder.filePath(QStringLiteral("saved"));
        QVERIFY(window.Save());
        QCOMPARE(window.FilePath(), folder.filePath(QStringLiteral("saved.json")));
        QVERIFY(!window.Modified());

        DesignWindow reopened(dialogs);
        QVERIFY(reopened.OpenFile(window.FilePath()));
        QVERIFY(reopened.Settings() == window.Settings());
        QCOMPARE(WindowParts(reopened), WindowParts(window));

        // Typing on into the same entry after saving is a change of its own, not part of the saved one.
        QTest::keyClicks(window.Inputs().Entry(FieldRef{Field::Upper}), QStringLiteral("1"));
        QVERIFY(window.Modified());
        window.UndoStack().undo();
        QVERIFY(!window.Modified());
        QCOMPARE(window.Inputs().Entry(FieldRef{Field::Upper})->text(), QStringLiteral("3500.5"));
    }

    void ABadFileLeavesTheDesignAndSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("súbor sa nedá čítať: súbor neexistuje.");
        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QStringLiteral(": riadok 1, stĺpec ");
        QTest::newRow("wrong type")
            << QByteArray(R"({"format": "crossover-design", "version": 1, "system": {"bands": "two"}})")
            << QStringLiteral("pole „system.bands“ musí byť 2 alebo 3.");
        QTest::newRow("newer") << QByteArray(R"({"format": "crossover-design", "version": 2})")
                               << QStringLiteral("verzia 2 je novšia ako 1, najnovšia, ktorú tento program číta.");
        QTest::newRow("unknown field")
            << QByteArray(R"({"format": "crossover-design", "version": 1, "sytem": {}})")
            << QStringLiteral("neznáme pole „sytem“.");
    }

    void ABadFileLeavesTheDesignAndSaysWhy()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bad.json"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        Type(*window.Inputs().Entry(FieldRef{Field::Woofer}), QStringLiteral("4"));
        const auto settings = window.Settings();

        QVERIFY(!window.OpenFile(path));
        QVERIFY(window.Settings() == settings);
        QCOMPARE(window.Inputs().Entry(FieldRef{Field::Woofer})->text(), QStringLiteral("4"));
        QVERIFY(window.Modified());
        QVERIFY(window.FilePath().isEmpty());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().contains(path), qPrintable(dialogs.errors.front()));
        QVERIFY2(dialogs.errors.front().contains(reason), qPrintable(dialogs.errors.front()));
        // In the window's language: nothing of the calculator's English words.
        for (const char* english : {"line", "cannot", "must", "missing", "newer", "unknown", "No such"})
            QVERIFY2(!dialogs.errors.front().contains(QLatin1String(english)), qPrintable(dialogs.errors.front()));
        QCOMPARE(window.StatusText(), dialogs.errors.front());
    }

    // A measured file's fault is said in Slovak beside the entry that names it, with the line at fault.
    void AMeasuredFilesFaultIsSaidInSlovak_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("woofer.frd: súbor sa nedá čítať: súbor neexistuje!");
        QTest::newRow("falling") << QByteArray("100 90\n1000 90\n500 90\n")
                                 << QStringLiteral("woofer.frd, riadok 3: frekvencia „500“ nie je väčšia ako v riadku 2!");
        QTest::newRow("unit") << QByteArray("100 90 dB\n1000 90 dB\n")
                              << QStringLiteral("woofer.frd, riadok 1: nemá riadky čísel: „dB“ za číslom nie je číslo!");
        QTest::newRow("no rows") << QByteArray("frequency level\n") << QStringLiteral("woofer.frd: nemá riadky čísel!");
    }

    void AMeasuredFilesFaultIsSaidInSlovak()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        if (!content.isEmpty()) {
            QFile file(folder.filePath(QStringLiteral("woofer.frd")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto settings = ThreeWayDesign();
        settings.drivers[0]->frd = "woofer.frd";
        const QString path = folder.filePath(QStringLiteral("d.json"));
        crossover::design::SaveDesign(path.toStdString(), settings, '.');
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(path));
        QDir::setCurrent(previous);
        QVERIFY(!window.Result().Analysed());
        QCOMPARE(window.Inputs().MessageBeside(FieldRef{Field::Frd, Driver::Woofer}), reason);
    }

    void UnsavedChangesAreAskedAbout()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.New());
        QVERIFY(dialogs.asked.isEmpty());  // nothing to lose yet

        Type(*window.Inputs().Entry(FieldRef{Field::Woofer}), QStringLiteral("4"));
        dialogs.answer = UserDialogs::Unsaved::Cancel;
        QVERIFY(!window.New());
        QVERIFY(!window.close());
        QCOMPARE(window.Settings().woofer, std::string("4"));
        QCOMPARE(dialogs.asked, (QStringList{QStringLiteral("Bez názvu"), QStringLiteral("Bez názvu")}));

        dialogs.answer = UserDialogs::Unsaved::Save;
        dialogs.savePath = folder.filePath(QStringLiteral("kept.json"));
        QVERIFY(window.New());
        QCOMPARE(crossover::design::ReadDesign(dialogs.savePath.toStdString(), '.').woofer, std::string("4"));
        QCOMPARE(window.Settings().woofer, std::string("8"));

        Type(*window.Inputs().Entry(FieldRef{Field::Woofer}), QStringLiteral("5"));
        dialogs.answer = UserDialogs::Unsaved::Discard;
        QVERIFY(window.close());
    }

    void TabGoesDownTheImpedancesThenTheFrequencies()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto& inputs = window.Inputs();
        const QList<QWidget*> expected = {inputs.Entry(FieldRef{Field::Woofer}), inputs.Entry(FieldRef{Field::Midrange}),
                                          inputs.Entry(FieldRef{Field::Tweeter}), inputs.Entry(FieldRef{Field::Lower}),
                                          inputs.Entry(FieldRef{Field::Upper}), inputs.PadWanted()};
        expected.front()->setFocus();
        QList<QWidget*> visited = {QApplication::focusWidget()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        // The two-way base frequency has no use in a three-way system and is passed over.
        QCOMPARE(visited, expected);
    }

    // 1366×768 less a panel and a title bar leaves about 700 pixels.
    void ATwoWayDesignNeedsNoScrollingOnASmallScreen()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Inputs().Modelled(Driver::Woofer)->click();
        window.Inputs().Modelled(Driver::Tweeter)->click();
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto* scroll = window.findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    void AFailedSaveSaysWhyAndKeepsTheDesign()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        Type(*window.Inputs().Entry(FieldRef{Field::Woofer}), QStringLiteral("4"));
        dialogs.savePath = folder.filePath(QStringLiteral("no-such-folder/design.json"));
        QVERIFY(!window.Save());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().contains(QStringLiteral("no-such-folder")), qPrintable(dialogs.errors.front()));
        QVERIFY(window.Modified());
        QVERIFY(window.FilePath().isEmpty());
        QCOMPARE(window.Settings().woofer, std::string("4"));

        // And a later save elsewhere still has it all.
        dialogs.savePath = folder.filePath(QStringLiteral("design.json"));
        QVERIFY(window.Save());
        QCOMPARE(crossover::design::ReadDesign(dialogs.savePath.toStdString(), '.').woofer, std::string("4"));
    }

    // The curves kept as a reference stay through edits, undo and a new grid; a
    // second design file can be the reference; a measurement lies over the sums,
    // with its difference on request; each is cleared by its own action.
    void AReferenceAndAMeasurementStayBesideTheDesign()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.resize(1300, 680);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto& report = [&window]() -> const crossover::engine::ResponseReport& { return window.Result().report; };
        const auto lowPass = [](const crossover::analysis::Response& response) {
            return response.pages[1].sections[0].gain.LevelsDb();
        };
        // Pixels of a colour in the plot as drawn, give or take the edges' smoothing.
        const auto shadeOf = [](crossover::designer::PlotWidget& plot, QColor colour) {
            QImage frame(plot.size(), QImage::Format_RGB32);
            plot.render(&frame);
            int count = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                {
                    const QColor pixel = frame.pixelColor(x, y);
                    count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                                 + std::abs(pixel.blue() - colour.blue())
                             < 24;
                }
            return count;
        };
        const auto shade = [&window, &shadeOf](QColor colour) { return shadeOf(window.PlotArea().Plot(), colour); };
        // The measurement's pixels by hue, as its thin line blends with what lies under it.
        const auto orangeShade = [&window] {
            auto& plot = window.PlotArea().Plot();
            QImage frame(plot.size(), QImage::Format_RGB32);
            plot.render(&frame);
            int count = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const QColor pixel = frame.pixelColor(x, y);
                    count += pixel.hsvHue() >= 25 && pixel.hsvHue() <= 50 && pixel.hsvSaturation() > 150;
                }
            return count;
        };
        const QColor grey(0x8a, 0x8a, 0x8a);
        const int greyAlone = shade(grey);
        QCOMPARE(orangeShade(), 0);

        QVERIFY(!report().reference);
        QVERIFY(window.KeepAsReference());
        QVERIFY(report().reference);
        // Against itself the reference is the design, to the last bit.
        QCOMPARE(lowPass(report().reference->response), lowPass(report().exact));
        const std::vector<long double> kept = lowPass(report().exact);

        Type(*window.Inputs().Entry(FieldRef{Field::Base}), QStringLiteral("2000"));
        QVERIFY(report().reference);
        QCOMPARE(lowPass(report().reference->response), kept);
        QVERIFY(lowPass(report().exact) != kept);
        window.UndoStack().undo();
        window.UndoStack().redo();
        QCOMPARE(lowPass(report().reference->response), kept);
        // Another grid: the kept design analysed anew on it.
        Type(*window.Inputs().Entry(FieldRef{Field::PointsPerDecade}), QStringLiteral("12"));
        QVERIFY(report().reference);
        QCOMPARE(report().reference->response.frequencies, report().exact.frequencies);

        // Drawn in its own shade, and gone with its action.
        QVERIFY(shade(grey) > greyAlone + 100);
        QAction* clear = nullptr;
        QAction* difference = nullptr;
        for (QMenu* menu : window.findChildren<QMenu*>())
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("&Zrušiť porovnanie"))
                    clear = action;
                if (action->text() == QStringLiteral("Zobraziť &rozdiel merania a súčtu"))
                    difference = action;
            }
        QVERIFY(clear && difference);
        QVERIFY(clear->isEnabled());
        QVERIFY(!difference->isEnabled());
        clear->trigger();
        QVERIFY(!report().reference);
        QVERIFY(!clear->isEnabled());
        // As the same design drawn in a window that never had a reference: at the plot's full size
        // the edit since greyAlone moves more grey pixels of the curves' edges than the margin.
        {
            DesignWindow fresh(dialogs);
            fresh.Apply(window.Settings());
            fresh.resize(window.size());
            fresh.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fresh));
            QCOMPARE(fresh.PlotArea().Plot().size(), window.PlotArea().Plot().size());
            const int cleared = shade(grey);
            const int never = shadeOf(fresh.PlotArea().Plot(), grey);
            QVERIFY2(std::abs(cleared - never) < 50, qPrintable(QStringLiteral("%1 %2").arg(cleared).arg(never)));
        }

        // A second design file: its own crossover, named by its file.
        crossover::design::DesignSettings other = crossover::designer::NewDesign();
        other.base = "5000";
        const QString otherPath = folder.filePath(QStringLiteral("earlier.json"));
        crossover::design::SaveDesign(otherPath.toStdString(), other, '.');
        QVERIFY(window.OpenReference(otherPath));
        QCOMPARE(report().reference->name, std::string("earlier.json"));
        crossover::designer::Calculation alone;
        other.grid = window.Settings().grid;
        crossover::designer::Calculate(other, alone);
        QCOMPARE(lowPass(report().reference->response), lowPass(alone.report.exact));
        // A file that is no design leaves the reference as it was, and says why.
        QFile broken(folder.filePath(QStringLiteral("broken.json")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"format\": ");
        broken.close();
        QVERIFY(!window.OpenReference(broken.fileName()));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.front().startsWith(QStringLiteral("Porovnanie sa nedá otvoriť: ")));
        QCOMPARE(report().reference->name, std::string("earlier.json"));

        // A measurement of the finished loudspeaker: 85 dB flat, laid over the sums.
        const QString measured = folder.filePath(QStringLiteral("finished.frd"));
        QFile file(measured);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (double f = 10; f <= 40000; f *= 1.2)
            file.write(QByteArray::number(f, 'g', 10) + " 85 0\n");
        file.close();
        QVERIFY(window.OverlayMeasurement(measured));
        QVERIFY(report().overlay);
        QVERIFY(report().overlay->differences.empty());
        QVERIFY(orangeShade() > 200);
        QVERIFY(difference->isEnabled());
        difference->trigger();
        QCOMPARE(report().overlay->differences.size(), report().exact.pages.size());
        const std::vector<long double> sum = report().exact.pages[0].sum.LevelsDb();
        const std::vector<long double> minus = report().overlay->differences[0].LevelsDb();
        for (std::size_t k = 0; k < sum.size(); ++k)
            QVERIFY(std::fabs(minus[k] - (85 - sum[k])) < 1e-9L);
        // Both stay through an edit.
        Type(*window.Inputs().Entry(FieldRef{Field::Base}), QStringLiteral("2500"));
        QVERIFY(report().reference && report().overlay);
        QCOMPARE(report().overlay->differences.size(), report().exact.pages.size());

        QVERIFY(!window.OverlayMeasurement(folder.filePath(QStringLiteral("missing.frd"))));
        QCOMPARE(dialogs.errors.size(), 2);
        QVERIFY(dialogs.errors.back().startsWith(QStringLiteral("Meranie sa nedá prekryť: ")));
        QVERIFY(report().overlay);  // the one laid over before
        window.ClearOverlay();
        QVERIFY(!report().overlay);
        QVERIFY(report().reference);
        QCOMPARE(orangeShade(), 0);
    }

    // Alt and a letter reach one control of the window, or one item of the menu that is open.
    void EveryMnemonicIsOncePerWindowAndPerMenu()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        using Scope = std::map<QString, QStringList>;
        const auto add = [](Scope& scope, const QString& text) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                scope[key.toString()].append(text);
        };
        Scope inWindow;
        for (QAction* menu : window.menuBar()->actions())
            add(inWindow, menu->text());
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() != nullptr)
                add(inWindow, label->text());
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            add(inWindow, button->text());
        for (QGroupBox* group : window.findChildren<QGroupBox*>())
            add(inWindow, group->title());
        for (QTabBar* tabs : window.findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                add(inWindow, tabs->tabText(i));
        std::vector<Scope> scopes = {inWindow};
        for (QMenu* menu : window.findChildren<QMenu*>()) {
            Scope items;
            for (QAction* action : menu->actions())
                add(items, action->text());
            scopes.push_back(items);
        }
        QStringList clashes;
        for (const Scope& scope : scopes)
            for (const auto& [key, texts] : scope)
                if (texts.size() > 1)
                    clashes.append(key + ": " + texts.join(QStringLiteral(" / ")));
        QCOMPARE(clashes, QStringList());
    }

    void UndoAndRedoStepThroughTheDesignWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("where");
        for (const char* where : {"entry", "title", "notes"})
            QTest::newRow(where) << QString::fromLatin1(where);
    }

    // An entry's own Ctrl+Z would take back its text only, as one more step of the design.
    void UndoAndRedoStepThroughTheDesignWhereverTheFocusIs()
    {
        QFETCH(QString, where);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* widget = where == QStringLiteral("notes")   ? static_cast<QWidget*>(&window.Notes())
                          : where == QStringLiteral("title") ? window.Inputs().TitleEntry()
                                                             : window.Inputs().Entry(FieldRef{Field::Base});
        const auto text = [&] {
            const auto* entry = qobject_cast<QLineEdit*>(widget);
            return entry != nullptr ? entry->text() : window.Notes().toPlainText();
        };
        const QString before = text();
        window.findChild<QTabWidget*>()->setCurrentWidget(&window.Notes());
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        QTest::keyClicks(widget, QStringLiteral("25"));
        const QString typed = text();
        QVERIFY(typed != before);
        QCOMPARE(window.UndoStack().count(), 1);
        QStringList actions;
        for (const QAction* action : window.menuBar()->actions().at(1)->menu()->actions())
            actions.append(action->text());
        QVERIFY2(actions.contains(QStringLiteral("&Späť: úprava")), qPrintable(actions.join(QLatin1Char('|'))));

        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), before);
        QCOMPARE(window.UndoStack().index(), 0);
        QCOMPARE(window.UndoStack().count(), 1);
        QVERIFY(!window.Modified());
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(), typed);
        QCOMPARE(window.UndoStack().index(), 1);
        QVERIFY(window.Modified());
        QVERIFY(widget->hasFocus());
    }

    // Qt's Slovak catalogue lacks the standard buttons and the file dialogs' "Folder"; the program has them.
    void TheToolkitsDialogsSpeakSlovak()
    {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Návrh výhybky"), QStringLiteral("?"),
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QStringList buttons;
        for (const QAbstractButton* button : question.buttons())
            buttons.append(button->text());
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Uložiť"), QStringLiteral("Zahodiť"), QStringLiteral("Zrušiť")}));

        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        buttons.clear();
        for (const QAbstractButton* button : files.findChild<QDialogButtonBox*>()->buttons())
            buttons.append(button->text());
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Uložiť"), QStringLiteral("Zrušiť")}));
        QTemporaryDir folder;
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Priečinok"));
    }

    // A window smaller than its inputs scrolls to what Tab or a mnemonic reaches.
    void AControlReachedByKeyboardIsScrolledIntoSight()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.resize(1366, 480);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto* scroll = window.findChild<QScrollArea*>();
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        const auto inSight = [scroll](const QWidget* widget) {
            return scroll->viewport()->rect().contains(
                QRect(widget->mapTo(scroll->viewport(), QPoint()), widget->size()));
        };
        QWidget* power = window.Inputs().Entry(FieldRef{Field::Power});
        QVERIFY(!inSight(power));
        window.Inputs().TitleEntry()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);  // "&Budenie"
        QTRY_COMPARE(QApplication::focusWidget(), power);
        QVERIFY(inSight(power));
        QTest::keyClick(power, Qt::Key_N, Qt::AltModifier);  // "&Názov"
        QTRY_COMPARE(QApplication::focusWidget(), window.Inputs().TitleEntry());
        QVERIFY(inSight(window.Inputs().TitleEntry()));
    }

    // Tab goes through the groups as they stand from top to bottom, the measurements' among them.
    void TabGoesThroughTheGroupsInTheOrderShown()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = ThreeWayDesign();
        settings.drivers[1] = settings.drivers[2] = settings.drivers[0];
        settings.inversion = crossover::analysis::Inversion{};
        window.Apply(settings);
        window.Inputs().MeasuredShown()->click();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto& inputs = window.Inputs();
        inputs.TitleEntry()->setFocus();
        QList<QWidget*> chain = {inputs.TitleEntry()};
        for (;;) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            if (!inputs.isAncestorOf(next) || chain.contains(next))
                break;
            chain.append(next);
        }
        QVERIFY(chain.contains(inputs.MeasuredShown()));
        QVERIFY(chain.contains(inputs.Entry(FieldRef{Field::Offset, Driver::Tweeter})));
        QStringList backwards;
        int lowest = 0;
        for (QWidget* widget : chain) {
            const QWidget* group = widget->parentWidget();
            while (group != nullptr && qobject_cast<const QGroupBox*>(group) == nullptr)
                group = group->parentWidget();
            const int top = group == nullptr ? 0 : group->mapTo(&inputs, QPoint()).y();
            if (top < lowest)
                backwards.append(QStringLiteral("%1 in %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                                static_cast<const QGroupBox*>(group)->title()));
            lowest = std::max(lowest, top);
        }
        QCOMPARE(backwards, QStringList());
    }

    void ThePlotShowsWhenItHasTheFocus()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto& plot = window.PlotArea().Plot();
        const auto edge = [&plot] { return plot.grab().toImage().pixelColor(1, plot.height() / 2); };
        window.Inputs().TitleEntry()->setFocus();
        const QColor unfocused = edge();
        plot.setFocus();
        QTRY_VERIFY(plot.hasFocus());
        QCOMPARE(edge(), plot.palette().color(QPalette::Highlight));
        QVERIFY(unfocused != edge());
    }

    // Typed, "LR4" is LR4, not the LR2 of its first letter copied to the other side.
    void AnAlignmentIsTypedWholeAndTheOtherSideFollowsOnLeaving()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QComboBox& lowpass = *window.Inputs().Lowpass();
        QComboBox& highpass = *window.Inputs().Highpass();
        QCOMPARE(lowpass.itemText(0), QStringLiteral("podľa strmosti"));
        for (const auto& [code, said] : {std::pair{"BW3", "Butterworth 3. rádu"}, std::pair{"LR4", "Linkwitz–Riley 4. rádu"},
                                         std::pair{"BES2", "Bessel 2. rádu"}})
            QVERIFY(highpass.itemText(highpass.findData(QString::fromLatin1(code))).contains(QString::fromUtf8(said)));

        const int steps = window.UndoStack().count();
        lowpass.setFocus();
        QTRY_VERIFY(lowpass.hasFocus());
        QTest::keyClicks(&lowpass, QStringLiteral("LR4"));
        QCOMPARE(lowpass.currentData().toString(), QStringLiteral("LR4"));
        QCOMPARE(highpass.currentIndex(), 0);
        QCOMPARE(PageId(window.Result().report.exact.pages.back()), std::string("LR4"));
        QTest::keyClick(&lowpass, Qt::Key_Tab);
        QCOMPARE(highpass.currentData().toString(), QStringLiteral("LR4"));
        QVERIFY(window.Settings().alignment == (crossover::design::AlignmentSettings{"LR4", "LR4"}));
        QCOMPARE(window.UndoStack().count(), steps + 1);
        window.UndoStack().undo();
        QVERIFY(!window.Settings().alignment.has_value());
        QCOMPARE(lowpass.currentIndex(), 0);
    }

    void AWrongEntryKeepsTheLastCurvesGreyedAndMovesNoEntry_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("partsKept");
        QTest::newRow("upper frequency on its way to 4000") << int(Field::Upper) << QStringLiteral("4") << true;
        QTest::newRow("a ticked pad without its value") << int(Field::Attenuation) << QString() << true;
        QTest::newRow("no wire") << int(Field::Wire) << QStringLiteral("0") << false;
        QTest::newRow("seed") << int(Field::Seed) << QStringLiteral("-1") << false;
    }

    void AWrongEntryKeepsTheLastCurvesGreyedAndMovesNoEntry()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, partsKept);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayDesign());
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto& inputs = window.Inputs();
        const auto places = [&inputs] {
            QCoreApplication::sendPostedEvents();
            QList<QRect> places;
            for (const QLineEdit* entry : inputs.findChildren<QLineEdit*>())
                places.append(QRect(entry->mapTo(&inputs, QPoint()), entry->size()));
            return places;
        };
        const QList<QRect> before = places();
        const std::size_t parts = window.Parts().Rows().size();
        QLineEdit& entry = *inputs.Entry(FieldRef{Field(field)});
        const QString typed = entry.text();
        auto& plot = window.PlotArea().Plot();

        Type(entry, text);
        QVERIFY(!window.Result().Analysed());
        QVERIFY(!plot.HasPlot());
        QVERIFY(plot.ShowsStale());
        QCOMPARE(window.Parts().Stale(), partsKept);
        QCOMPARE(window.Parts().Rows().size(), parts);
        QVERIFY(!inputs.MessageBeside(FieldRef{Field(field)}).isEmpty());
        QVERIFY(!inputs.MessageLineOf(FieldRef{Field(field)})->text().isEmpty());
        QCOMPARE(places(), before);

        Type(entry, typed);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        QVERIFY(plot.HasPlot());
        QVERIFY(!plot.ShowsStale());
        QVERIFY(!window.Parts().Stale());
        QCOMPARE(places(), before);
    }

    // 1366×768 less a panel and a title bar, with every group of entries shown and a message in each.
    void NothingInTheInputsIsClippedOnASmallScreen()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        auto settings = ThreeWayDesign();
        settings.drivers[1] = settings.drivers[0];
        settings.drivers[1]->re = "x";
        settings.drivers[2] = crossover::design::DriverSettings{};
        settings.drivers[2]->zma = "a/measurement/that/is/nowhere/to/be/found/tweeter.zma";
        settings.drivers[2]->offset = "12";
        settings.grid.from = "x";
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Shown after the window is: the messages and the measurements come while it is open.
        window.Apply(settings);
        QCoreApplication::sendPostedEvents();
        auto& inputs = window.Inputs();
        QVERIFY(inputs.MeasuredShown()->isChecked());
        for (const FieldRef field : {FieldRef{Field::Re, Driver::Midrange}, FieldRef{Field::Offset, Driver::Tweeter},
                                     FieldRef{Field::From}})
            QVERIFY2(!inputs.MessageBeside(field).isEmpty(), qPrintable(window.StatusText()));
        const auto* scroll = window.findChild<QScrollArea*>();
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QStringList clipped;
        for (const QWidget* widget : inputs.findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const int right = widget->mapTo(scroll->viewport(), QPoint(widget->width(), 0)).x();
            const int lines = widget->fontMetrics().height();
            if (right > scroll->viewport()->width() || widget->height() < std::min(lines, widget->sizeHint().height()))
                clipped.append(QStringLiteral("%1 \"%2\" %3×%4 to %5")
                                   .arg(QString::fromLatin1(widget->metaObject()->className()),
                                        widget->property("text").toString())
                                   .arg(widget->width())
                                   .arg(widget->height())
                                   .arg(right));
        }
        QCOMPARE(clipped, QStringList());
    }

    void TheWindowIsNamedForTheDesignAndExportsBesideIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("three-way.json"));
        crossover::design::SaveDesign(path.toStdString(), ThreeWayDesign(), '.');
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        QVERIFY(window.OpenFile(path));
        QCOMPARE(window.windowTitle(), QStringLiteral("three-way.json[*] – Skúška – Návrh výhybky"));
        Paste(*window.Inputs().TitleEntry(), QStringLiteral("Iná"));
        QCOMPARE(window.windowTitle(), QStringLiteral("three-way.json[*] – Iná – Návrh výhybky"));
        // A sentence that another may follow.
        QVERIFY2(window.StatusText().endsWith(QStringLiteral(" Hz.")), qPrintable(window.StatusText()));

        QAction* svg = nullptr;
        for (QAction* action : window.findChildren<QAction*>())
            if (action->text() == QStringLiteral("Priebeh ako &SVG…"))
                svg = action;
        QVERIFY(svg != nullptr);
        svg->trigger();
        QCOMPARE(dialogs.suggested, folder.filePath(QStringLiteral("three-way.svg")));
    }

    // printf follows LC_NUMERIC, which a Qt program takes from the user's locale.
    void ADeviationIsWrittenTheSameUnderACommaCLocale()
    {
        QTemporaryDir locales;
        const QString made = locales.filePath(QStringLiteral("sk_SK.UTF-8"));
        QProcess::execute(QStringLiteral("localedef"), {"-i", "sk_SK", "-f", "UTF-8", made});
        qputenv("LOCPATH", locales.path().toLocal8Bit());
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        const bool comma = std::setlocale(LC_NUMERIC, "sk_SK.UTF-8") != nullptr && *std::localeconv()->decimal_point == ',';
        const std::string minus = crossover::designer::DeviationText(-8.11L);
        const std::string plus = crossover::designer::DeviationText(9.68L);
        std::setlocale(LC_NUMERIC, previous.c_str());
        qunsetenv("LOCPATH");
        QVERIFY2(comma, "localedef could not make sk_SK.UTF-8");
        QCOMPARE(minus, std::string("-8.11"));
        QCOMPARE(plus, std::string("+9.68"));
    }

    void CopiedPartsHaveEachNumberInAColumn()
    {
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(ThreeWayVariant(QStringLiteral("real parts")).first);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        window.Parts().Copy();
        QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList header = lines.takeFirst().split(QLatin1Char('\t'));
        const auto column = [&header](const char* name) { return int(header.indexOf(QString::fromUtf8(name))); };
        const int turns = column("Závity"), wire = column("Drôt (mm)"), length = column("Dĺžka drôtu (m)"),
                  rating = column("Namáhanie"), unit = column("Jednotka namáhania"), hertz = column("Pri frekvencii (Hz)");
        QVERIFY(std::min({turns, wire, length, rating, unit, hertz}) > 0);
        QCOMPARE(lines.size(), int(window.Parts().Rows().size()));
        int coils = 0, stressed = 0;
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines[r].split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), header.size());
            const auto& row = window.Parts().Rows()[std::size_t(r)];
            const auto number = [](const QString& text) {
                bool ok = false;
                text.toDouble(&ok);
                return ok;
            };
            if (!cells[turns].isEmpty()) {
                QVERIFY(number(cells[turns]) && number(cells[length]));
                QCOMPARE(cells[wire], QStringLiteral("0.8"));
                QVERIFY(QString::fromStdString(row.winding).startsWith(cells[turns] + " závitov, drôt " + cells[length] + " m"));
                ++coils;
            }
            if (!cells[rating].isEmpty()) {
                QVERIFY(number(cells[rating]) && number(cells[hertz]));
                QVERIFY((QStringList{"W", "V rms", "A rms"}.contains(cells[unit])));
                QVERIFY(QString::fromStdString(row.stress).startsWith(cells[rating] + " " + cells[unit] + " pri "));
                ++stressed;
            }
        }
        QVERIFY(coils >= 6);
        QVERIFY(stressed > coils);
    }

    void ABandThatCannotBeDrawnIsSaidAndTheWindowGoesOn_data()
    {
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QString>("said");
        QTest::newRow("out of memory") << true << QStringLiteral(" Pásmo tolerancií sa nedá vypočítať, nestačí pamäť.");
        QTest::newRow("no thread") << false
                                   << QStringLiteral(" Pásmo tolerancií sa nedá vypočítať (chyba systému %1).")
                                          .arg(int(std::errc::resource_unavailable_try_again));
    }

    void ABandThatCannotBeDrawnIsSaidAndTheWindowGoesOn()
    {
        QFETCH(bool, memory);
        QFETCH(QString, said);
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.DrawBandsWith([memory](const crossover::designer::Calculation&,
                                      const std::atomic<bool>*) -> crossover::analysis::ToleranceBands {
            if (memory)
                throw std::bad_alloc();
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->toleranceL = "5";
        window.Apply(settings);
        QTRY_VERIFY(!window.BandPending());
        QVERIFY2(window.StatusText().startsWith(QStringLiteral("Vypočítané.")), qPrintable(window.StatusText()));
        QVERIFY2(window.StatusText().endsWith(said), qPrintable(window.StatusText()));
        QVERIFY(window.PlotArea().Plot().HasPlot());
        // A file would lack its band: it is not written, and the user is told why.
        QTemporaryDir folder;
        QVERIFY(!window.ExportResponse(folder.filePath(QStringLiteral("r.csv"))));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.front().contains(said.mid(2, said.size() - 3)), qPrintable(dialogs.errors.front()));

        window.DrawBandsWith({});
        Type(*window.Inputs().Entry(FieldRef{Field::ToleranceL}), QStringLiteral("6"));
        QTRY_VERIFY(window.Result().report.bands.has_value());
        QVERIFY(!window.StatusText().contains(QStringLiteral("nedá")));
    }

    // The band being drawn is waited for, not drawn a second time on the window's thread.
    void AnExportWaitsForTheBandBeingDrawn()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        std::mutex guard;
        QList<QThread*> threads;
        window.DrawBandsWith([&](const crossover::designer::Calculation& calculation, const std::atomic<bool>* stop) {
            {
                const std::lock_guard lock(guard);
                threads.append(QThread::currentThread());
            }
            return crossover::designer::BandOf(calculation, stop);
        });
        QSignalSpy started(&window, &DesignWindow::BandStarted);
        auto settings = ThreeWayDesign();
        settings.realParts = crossover::design::RealPartsSettings{};
        settings.realParts->toleranceL = "5";
        settings.realParts->samples = "2000";
        window.Apply(settings);
        QTRY_COMPARE(started.count(), 1);
        QVERIFY(window.ExportResponse(folder.filePath(QStringLiteral("r.csv"))));
        QVERIFY(window.Result().report.bands.has_value());
        const std::lock_guard lock(guard);
        QCOMPARE(threads.size(), 1);
        QVERIFY(threads.front() != QThread::currentThread());
    }

    // An editor saves by deleting the file and writing it anew.
    void AMeasurementDeletedAndWrittenAnewIsReadAgain()
    {
        QTemporaryDir folder;
        const QString zma = folder.filePath(QStringLiteral("tweeter.zma"));
        WriteImpedance(zma, 6);
        auto settings = ThreeWayDesign();
        settings.drivers[2] = crossover::design::DriverSettings{};
        settings.drivers[2]->zma = zma.toStdString();
        ScriptedDialogs dialogs;
        DesignWindow window(dialogs);
        window.Apply(settings);
        QVERIFY2(window.Result().Analysed(), qPrintable(window.StatusText()));
        const long double before = window.Result().report.exact.pages.front().minimumLoadOhms;

        QVERIFY(QFile::remove(zma));
        QTRY_VERIFY(!window.Result().Analysed());
        WriteImpedance(zma, 3);
        QTRY_VERIFY(window.Result().Analysed());
        QVERIFY(window.Result().report.exact.pages.front().minimumLoadOhms < before);
        // And watched again, as before it was deleted.
        const int calculations = window.Calculations();
        WriteImpedance(zma, 4);
        QTRY_VERIFY(window.Calculations() > calculations);
    }

};

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps the recently opened files of the tests out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    crossover::designer::DesignerApplication application(argc, argv);
    DesignerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "designer_test.moc"
