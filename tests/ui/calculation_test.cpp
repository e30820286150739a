#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "suite.h"

using crossover::ResultCell;
using crossover::ui::TForm1;
using enum crossover::ResultCell;

namespace {

// The worked examples: two-way Zw 8, Zt 6, f 3000; three-way Zw 8, Zm 8, Zt 6, fL 500, fH 4000.
struct WorkedCell {
    ResultCell cell;
    const char* twoWay;
    const char* threeWay;
};

const WorkedCell kWorked[] = {
    {LP6_L1, "0.424413181578388", "2.54647908947033"},   {BP6_L2, "2-pásmová", "0.318309886183791"},
    {BP6_C1, "2-pásmová", "39.7887357729738"},           {HP6_C2, "8.84194128288307", "6.63145596216231"},
    {LP12_L1, "0.848826363156775", "5.09295817894065"},  {LP12_C1, "3.31572798108115", "19.8943678864869"},
    {BP12_L2, "2-pásmová", "0.680575163955859"},         {BP12_C2, "2-pásmová", "2.65849673420257"},
    {BP12_C3, "2-pásmová", "18.609477139418"},           {BP12_L3, "2-pásmová", "4.76402614769101"},
    {HP12_C4, "4.42097064144154", "3.31572798108115"},   {HP12_L4, "0.636619772367581", "0.477464829275686"},
    {LP18_L1, "0.636619772367581", "3.81971863420549"},  {LP18_C1, "8.84194128288307", "53.0516476972984"},
    {LP18_L2, "0.212206590789194", "1.27323954473516"},  {BP18_L3, "2-pásmová", "0.510431372966894"},
    {BP18_C2, "2-pásmová", "7.0893246245402"},           {BP18_L4, "2-pásmová", "0.170143790988965"},
    {BP18_C3, "2-pásmová", "24.8126361858907"},          {BP18_L5, "2-pásmová", "1.78650980538413"},
    {BP18_C4, "2-pásmová", "74.4379085576721"},          {HP18_C5, "5.89462752192205", "4.42097064144154"},
    {HP18_L6, "0.238732414637843", "0.179049310978382"}, {HP18_C6, "17.6838825657661", "13.2629119243246"},
};

QStringList CellTexts(crossover::ui::TForm2& results, const std::vector<ResultCell>& cells)
{
    QStringList texts;
    for (ResultCell cell : cells)
        texts.append(QString::fromUtf8(crossover::CellId(cell).data()) + QStringLiteral(" ") + Field(results, cell)->text());
    return texts;
}

std::vector<ResultCell> FilterCells()
{
    std::vector<ResultCell> cells;
    for (const WorkedCell& row : kWorked)
        cells.push_back(row.cell);
    return cells;
}

void Type(QLineEdit* entry, const QString& text)
{
    entry->selectAll();
    QTest::keyClicks(entry, text);
}

// Entries by their names, then the radio button to click and whether to tick the check box.
struct Inputs {
    const char* band;
    std::vector<std::pair<const char*, const char*>> texts;
    bool pad = false;
};

void Enter(TForm1& form, const Inputs& inputs)
{
    QTest::mouseClick(form.findChild<QRadioButton*>(QLatin1String(inputs.band)), Qt::LeftButton);
    for (const auto& [name, text] : inputs.texts)
        Type(form.findChild<QLineEdit*>(QLatin1String(name)), QString::fromUtf8(text));
    form.CheckBox1->setChecked(inputs.pad);
}

const Inputs kTwoWay{"RadioButton3", {{"Edit12", "8"}, {"Edit14", "6"}, {"Edit10", "3000"}}};

}  // namespace

class CalculationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandChoiceNoticeRightAfterStartUp()
    {
        StartedProgram started;
        started.program.Form1.BitBtn2->click();
        QCOMPARE(started.display.shown,
                 QStringList{QStringLiteral("notice: Prosím zvoľte jedenu z možnosťí: \"Dvojpásmová\" alebo "
                                            "\"Trojpásmová\"")});
        QVERIFY(!started.program.Form2.isVisible());
        QCOMPARE(CellTexts(started.program.Form2, {LP6_L1, PAD_R1}), (QStringList{"6dB-LP-L1 ", "PAD-R1 "}));
    }

    void workedExamples_data()
    {
        QTest::addColumn<bool>("threeWay");
        QTest::newRow("two-way 8, 6, 3000") << false;
        QTest::newRow("three-way 8, 8, 6, 500, 4000") << true;
    }

    void workedExamples()
    {
        QFETCH(bool, threeWay);
        const SeparatorScope point('.');
        StartedProgram started;
        TForm1& form = started.program.Form1;
        Enter(form, threeWay ? Inputs{"RadioButton4",
                                      {{"Edit12", "8"}, {"Edit13", "8"}, {"Edit14", "6"}, {"Edit9", "500"}, {"Edit11", "4000"}}}
                             : kTwoWay);

        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);

        QStringList expected;
        for (const WorkedCell& row : kWorked)
            expected.append(QString::fromUtf8(crossover::CellId(row.cell).data()) + QStringLiteral(" ")
                            + QString::fromUtf8(threeWay ? row.threeWay : row.twoWay));
        QCOMPARE(CellTexts(started.program.Form2, FilterCells()), expected);
        QCOMPARE(started.display.shown, QStringList{});
        QVERIFY(started.program.Form2.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&started.program.Form2));
    }

    // An error reaches the error box with its exact text; afterwards the program goes
    // on, and a corrected calculation succeeds.
    void errorBox_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QStringList>("good");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("checkedCell");
        QTest::newRow("validation") << QStringList{"Edit12", "0"} << QStringList{"Edit12", "8"}
                                    << "Impedancia hlbokotónového reproduktora musí byť kladné reálne číslo!"
                                    << "6dB-LP-L1 0.424413181578388";
        QTest::newRow("overflow") << QStringList{"Edit8", "100000"} << QStringList{"Edit8", "6"}
                                  << "Floating point overflow." << "PAD-R1 3.99050213098182";
        QTest::newRow("division by zero") << QStringList{"Edit8", "100001"} << QStringList{"Edit8", "6"}
                                          << "Floating point division by zero." << "PAD-R2 8.03808190029796";
    }

    void errorBox()
    {
        QFETCH(QStringList, bad);
        QFETCH(QStringList, good);
        QFETCH(QString, error);
        QFETCH(QString, checkedCell);
        const SeparatorScope point('.');
        StartedProgram started;
        TForm1& form = started.program.Form1;
        Enter(form, Inputs{"RadioButton3", {{"Edit12", "8"}, {"Edit14", "8"}, {"Edit10", "3000"}, {"Edit8", "6"}}, true});
        Type(form.findChild<QLineEdit*>(bad[0]), bad[1]);

        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QCOMPARE(started.display.shown, QStringList{QStringLiteral("error: ") + error});
        QVERIFY(!started.program.Form2.isVisible());
        QCOMPARE(CellTexts(started.program.Form2, {PAD_R1, LP6_L1}), (QStringList{"PAD-R1 ", "6dB-LP-L1 "}));

        Type(form.findChild<QLineEdit*>(good[0]), good[1]);
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QCOMPARE(started.display.shown.size(), 1);
        QVERIFY(started.program.Form2.isVisible());
        QVERIFY(CellTexts(started.program.Form2, {PAD_R1, PAD_R2, LP6_L1}).contains(checkedCell));
    }

    void resultsWindowKeepsPlaceAndPage()
    {
        const SeparatorScope point('.');
        StartedProgram started;
        TForm1& form = started.program.Form1;
        crossover::ui::TForm2& results = started.program.Form2;
        Enter(form, kTwoWay);
        form.BitBtn2->click();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        const QPoint screenCentre = results.screen()->geometry().center();
        // Centred to within the window frame, which is not known before the first showing.
        QVERIFY((results.frameGeometry().center() - screenCentre).manhattanLength() <= 8);

        results.PageControl1->setCurrentIndex(2);
        results.move(40, 50);
        const QPoint place = results.pos();
        QVERIFY(results.close());
        QVERIFY(!results.isVisible());

        Type(form.Edit10, QStringLiteral("6000"));
        form.BitBtn2->click();
        QVERIFY(results.isVisible());
        QCOMPARE(results.PageControl1->currentIndex(), 2);
        QCOMPARE(results.pos(), place);
        QCOMPARE(CellTexts(results, {LP6_L1}), QStringList{"6dB-LP-L1 0.212206590789194"});
    }

    void closingMainWindowEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("Koniec !") << true;
    }

    void closingMainWindowEndsTheProgram()
    {
        QFETCH(bool, byMenu);
        StartedProgram started;
        crossover::ui::Program& program = started.program;
        QTimer::singleShot(0, &program.Form1, [&program, byMenu] {
            program.Form1.Oprograme1->trigger();
            program.Form2.ShowResults();
            QVERIFY(program.Form2.isVisible() && program.Form3.isVisible());
            if (byMenu)
                program.Form1.Koniec1->trigger();
            else
                program.Form1.close();
        });
        QTimer failSafe;
        failSafe.setSingleShot(true);
        connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        failSafe.start(5000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(failSafe.isActive());
    }

    void localeChangeRereadsTheSeparator()
    {
        const SeparatorScope saved(crossover::DecimalSeparator());
        const char locale = crossover::UserLocaleDecimalSeparator();
        crossover::SetDecimalSeparator(locale == ',' ? '.' : ',');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(crossover::DecimalSeparator(), locale);
    }
};

UI_TEST_SUITE(CalculationTest);

#include "calculation_test.moc"
